#pragma once
// What the test library and the tests that load it agree on.

#include "platform/core/Guid.h"

// {5E1C2D30-8A41-4F7B-9C1E-0123456789AB}: registered while libVrTestModule.so is loaded.
inline constexpr pf::Guid CLSID_TestModuleClass { 0x5E1C2D30, 0x8A41, 0x4F7B, 0x9C, 0x1E, 0x01, 0x23, 0x45,
    0x67, 0x89, 0xAB };
// {5E1C2D31-8A41-4F7B-9C1E-0123456789AB}: the one interface that class answers.
inline constexpr pf::Guid IID_ITestAnswer { 0x5E1C2D31, 0x8A41, 0x4F7B, 0x9C, 0x1E, 0x01, 0x23, 0x45, 0x67,
    0x89, 0xAB };

// The string id both the test program's table and the library's table hold.
inline constexpr int kSharedStringId = 900;

#include "platform/com/IUnknown.h"

class ITestAnswer : public pf::IUnknown
{
public:
    virtual int answer() = 0;

protected:
    ~ITestAnswer() = default;
};
