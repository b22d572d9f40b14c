#pragma once
// The programs' services of the built conversion library, bound once by name as a program
// binds them, for the tests that call them across the library boundary.
#include <gtest/gtest.h>

#include "dll/exports/exports.h"
#include "tests/support/loaded_library.h"

struct ServiceExports {
    decltype(&GetStringForCSV) getStringForCSV;
    decltype(&GetImageInfData) getImageInfData;
    decltype(&ReadSetupFile) readSetupFile;
    decltype(&ChangeHexToString) changeHexToString;
};

// The bound exports; a test that finds one missing fails there rather than crashing.
inline const ServiceExports& Services()
{
    static const LoadedLibrary library(RDA410SP_LIBRARY_PATH);
    static const ServiceExports exports{
        library.Bind<decltype(&GetStringForCSV)>("GetStringForCSV"),
        library.Bind<decltype(&GetImageInfData)>("GetImageInfData"),
        library.Bind<decltype(&ReadSetupFile)>("ReadSetupFile"),
        library.Bind<decltype(&ChangeHexToString)>("ChangeHexToString"),
    };
    return exports;
}

// Base of the tests of the services: binds them before each test and fails the test when
// the library or one of its exports is missing. Base is ::testing::Test or a TestWithParam.
template <typename Base = ::testing::Test>
class BoundServices : public Base {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(exports_.getStringForCSV && exports_.getImageInfData && exports_.readSetupFile &&
                    exports_.changeHexToString)
            << "the library or one of its services is missing: " << RDA410SP_LIBRARY_PATH;
    }
    const ServiceExports& exports_ = Services();
};
