// Sets the real-time render mode for one test and restores it afterwards.
#pragma once

#include "framework/UISwitches.h"

class RenderModeScope {
public:
    explicit RenderModeScope(int mode) : saved(GetRealRenderMode()) { SetRealRenderMode(mode); }
    ~RenderModeScope() { SetRealRenderMode(saved); }

private:
    int saved;
};
