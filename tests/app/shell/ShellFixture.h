#pragma once

#include "app/shell/MainContext.h"
#include "tests/support/CommonFixture.h"

// The shared fixture, and the main program's own context at its defaults.
class ShellFixture : public CommonFixture
{
protected:
    void SetUp() override
    {
        CommonFixture::SetUp();
        MainContext::FindWindowLoaded = false;
    }
};
