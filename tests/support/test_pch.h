#pragma once
// The framework headers every test source includes, compiled once per build and reused by
// every plain test executable (test_pch_host); the Qt ones add qt_test_pch.h.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>
