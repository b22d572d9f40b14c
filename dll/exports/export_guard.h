#pragma once
// The one form in which every export of the library runs its work: no exception thrown inside
// the library reaches the calling program, which would end there (an exception cannot cross a
// function with C linkage). An exception becomes the export's documented failure result; an
// export without a result then does nothing more.
#include <utility>

template <typename Result, typename Body>
Result RunGuarded(Result failure, Body&& body) noexcept
{
    try {
        return std::forward<Body>(body)();
    } catch (...) {
        return failure;
    }
}

template <typename Body>
void RunGuarded(Body&& body) noexcept
{
    try {
        std::forward<Body>(body)();
    } catch (...) {
    }
}
