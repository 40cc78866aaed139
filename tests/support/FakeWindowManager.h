// The toolkit's own manager over a fake window: for tests that need what only the real manager
// does, such as taking the focus from a focused control that hides.
#pragma once

#include "framework/UIManager.h"
#include "support/FakePlatformAdapter.h"

#include <memory>

struct FakeWindowManager : TNC::UIManager {
    std::shared_ptr<FakePlatformAdapter> adapter = std::make_shared<FakePlatformAdapter>();
    FakeWindowManager()
    {
        InitPlatformAdapter(adapter);
        adapter->SetManageHandler(this);
    }
};
