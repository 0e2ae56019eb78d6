#pragma once

#include "tests/support/temp_dir.h"
#include "workspace_server/model/workspace_store.h"
#include "workspace_server/storage/storage_error.h"
#include "workspace_server/storage/transaction.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace workspace_server::testing {

inline const ChangeAuthor kAuthor{"j.doe", "Explorer", "WS-01"};

// A new, initialized workspace in a temporary file.
class WorkspaceFixture : public ::testing::Test {
protected:
    void SetUp() override {
        store = WorkspaceStore::Create(dir.Path() / "test.vxws", "Test Plant", kAuthor);
        design = store->Cases().Get("Design").id;
    }

    Oid NewObject(const char* className, const char* name) {
        return store->Objects().Create(workspace_server::NewObject(className, name), kAuthor);
    }

    test_support::TempDir dir;
    std::unique_ptr<WorkspaceStore> store;
    CaseId design = 0;
};

// The code of the StorageError the call throws, or S_OK when it throws none.
inline HRESULT CodeOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const StorageError& error) {
        return error.Code();
    }
    return S_OK;
}

} // namespace workspace_server::testing
