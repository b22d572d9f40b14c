#pragma once
// The framework headers every test source includes, compiled once per build and reused by
// every test executable of the same kind (test_pch_host, qt_test_pch_host).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>
