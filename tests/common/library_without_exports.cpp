// A shared library that loads but exports none of the conversion library's names.
extern "C" int NotTheConversionLibrary()
{
    return 1;
}
