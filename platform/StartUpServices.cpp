// The makers of the start-up record's docking manager and pop-up window pool, installed during
// static initialisation: every record built afterwards owns one of each.
#include "platform/PopWindowManager.h"
#include "platform/UISystemStartUp.h"
#include "platform/WindowDockingManager.h"

namespace TNC {

namespace {

const StartUpServiceMakers kPlatformMakers = {
    [] { return new WindowDockingManager; },
    [](WindowDockingManager* docking) { delete docking; },
    [](WindowDockingManager* docking) { docking->CreateParkedWindows(); },
    [] { return new PopWindowManager; },
    [](PopWindowManager* pool) { delete pool; },
};

const bool kPlatformMakersInstalled = (InstallStartUpServiceMakers(&kPlatformMakers), true);

}  // namespace

}  // namespace TNC
