// The target that owns the tests' precompiled header; it has nothing to run.
int main()
{
    return 0;
}
