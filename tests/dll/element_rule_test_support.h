#pragma once
// Element numbers read from text in the tests: a renumbering for one module type that
// records each call instead of renumbering by the type's rules, and module tables (in both
// byte orders) that give chosen modules that type.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "dll/engine/byte_order.h"
#include "dll/engine/element_no_converter.h"
#include "dll/engine/text_version.h"

namespace element_test {

struct Call {
    int version;
    int module;
    int element;
    int kind;
    uint8_t swap;
};

inline std::vector<Call>& RecordedCalls()
{
    static std::vector<Call> calls;
    return calls;
}

// What the recording renumbering stores: the element with its kind plus one in the thousands.
inline int Renumbered(int element, int kind)
{
    return element + 1000 * (kind + 1);
}

inline int Recording(int version, int moduleIndex, int elementNo, const void*, int kind, uint8_t swap)
{
    RecordedCalls().push_back({version, moduleIndex, elementNo, kind, swap});
    return Renumbered(elementNo, kind);
}

// While it lives, moduleType renumbers through Recording (the previous renumbering comes back
// at the end), and the module tables give the listed modules that type.
class RecordingRule {
public:
    RecordingRule(int32_t moduleType, std::initializer_list<int> modules)
        : type_(moduleType), previous_(RegisterElementNoRule(moduleType, &Recording))
    {
        RecordedCalls().clear();
        for (int m : modules) {
            StoreField(pc_.data() + kModuleTypeCodesOffset + 4 * m, static_cast<uint32_t>(moduleType));
            StoreField(sensor_.data() + kModuleTypeCodesOffset + 4 * m, SwapLong(static_cast<uint32_t>(moduleType)));
        }
    }
    ~RecordingRule()
    {
        RegisterElementNoRule(type_, previous_);
        RecordedCalls().clear();
    }
    RecordingRule(const RecordingRule&) = delete;
    RecordingRule& operator=(const RecordingRule&) = delete;

    // The module table of a record read with swap: its type codes in the same byte order.
    const void* Table(uint8_t swap) const { return swap == 1 ? sensor_.data() : pc_.data(); }
    const std::vector<Call>& Calls() const { return RecordedCalls(); }
    void Clear() { RecordedCalls().clear(); }

private:
    int32_t type_;
    ElementNoRule previous_;
    std::vector<uint8_t> pc_ = std::vector<uint8_t>(kModuleTypeCodesOffset + 4 * kModuleCount, 0);
    std::vector<uint8_t> sensor_ = std::vector<uint8_t>(kModuleTypeCodesOffset + 4 * kModuleCount, 0);
};

} // namespace element_test
