#pragma once
// The main of a benchmark of a program's windows: offscreen, in a program folder of the run's
// own (removed at the end), the benchmarks, then the report that compares their times.
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include <QApplication>

#include <benchmark/benchmark.h>

#include "platform/program_folder.h"

inline int RunWindowBenchmarks(int argc, char** argv, const std::string& name, const std::function<void()>& report)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    std::string folder = "/tmp/" + name + "-bench-XXXXXX";
    if (!::mkdtemp(folder.data()))
        return 1;
    ::setenv(kProgramFolderVariable, folder.c_str(), 1);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    report();
    std::filesystem::remove_all(folder);
    return 0;
}
