// A test edition of the conversion library without OutPutCSV (another export keeps it loadable).
#include <string>

// Strings cross by value, as the library's own exports take them.
#if defined(__clang__)
#pragma clang diagnostic ignored "-Wreturn-type-c-linkage"
#endif
extern "C" __attribute__((visibility("default"))) std::string GetStringForCSV(std::string text, int, std::string)
{
    return text;
}
