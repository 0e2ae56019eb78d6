#pragma once

#include "platform/dispatch.h"
#include "platform/error_info.h"
#include "platform/settings_backend.h"
#include "platform/ui_dispatcher.h"
#include "platform/xml.h"
#include "server/data_service_call.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"
#include "tests/support/workspace_fixture.h"

#include <gtest/gtest.h>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <thread>
#include <vector>

namespace test_support {

// An event sink that records every completion it is given: which event, on which thread,
// and the call with the state it had then.
class CompletionRecorder : public platform::IDispatchObject {
public:
    struct Completion {
        std::int32_t dispatchId = 0;
        std::thread::id thread;
        std::shared_ptr<IVXDataServiceCall> call;
        std::int32_t state = -1;
    };

    HRESULT GetIDOfName(const std::string& name, std::int32_t& dispatchId) override {
        dispatchId = name == "OnComplete" ? kOnCompleteDispatchId : 0;
        return dispatchId ? S_OK : DISP_E_MEMBERNOTFOUND;
    }
    HRESULT Invoke(std::int32_t dispatchId, const std::vector<platform::Variant>& arguments,
                   platform::Variant*) override {
        Completion completion{dispatchId, std::this_thread::get_id(), nullptr, -1};
        if (arguments.size() == 1 && arguments[0].Type() == platform::VarType::Object) {
            completion.call = platform::QueryInterface<IVXDataServiceCall>(arguments[0].Object());
            if (completion.call) {
                completion.call->GetState(completion.state);
            }
        }
        completions.push_back(std::move(completion));
        return S_OK;
    }

    std::vector<Completion> completions;
};

// The demo workspace with temporary settings files (the query time limit is a setting),
// and the steps every data service test takes: a call with a recorder on its own event
// and one on the workspace's, a request run to its end, the reply and the failure read
// back as the client reads them.
class DataServiceFixture : public DemoWorkspaceFixture {
protected:
    struct Ending {
        std::int32_t state = -1;
        std::string response;
        HRESULT error = S_OK;
        std::string errorDocument; // the thread's error object after GetError
    };

    void SetUp() override {
        platform::SettingsBackend::ResetDefault();
        DemoWorkspaceFixture::SetUp();
        std::shared_ptr<platform::IConnectionPoint> point;
        ASSERT_EQ(workspace->FindConnectionPoint(kWorkspaceEventsInterface, point), S_OK);
        ASSERT_EQ(point->Advise(workspaceEvents, cookie), S_OK);
    }

    void TearDown() override {
        DemoWorkspaceFixture::TearDown();
        platform::DefaultUiDispatcher().RunPosted(); // nothing of one test reaches the next
        platform::SettingsBackend::ResetDefault();
    }

    // A new call from the workspace with `callEvents` connected to it.
    std::shared_ptr<IVXDataServiceCall> NewCall() {
        std::shared_ptr<IVXDataServiceCall> call;
        EXPECT_EQ(workspace->CreateDataServiceCall(call), S_OK) << LastError();
        if (call) {
            std::shared_ptr<platform::IConnectionPoint> point;
            EXPECT_EQ(call->FindConnectionPoint(kDataServiceCallEventsInterface, point), S_OK);
            std::uint32_t callCookie = 0;
            EXPECT_EQ(point->Advise(callEvents, callCookie), S_OK);
        }
        return call;
    }

    // Reset, SetRequest and Execute, as the client submits.
    static HRESULT Submit(IVXDataServiceCall& call, const std::string& request, bool background) {
        HRESULT hr = call.Reset(0);
        if (Succeeded(hr)) {
            hr = call.SetRequest(request);
        }
        return Succeeded(hr) ? call.Execute(background) : hr;
    }

    // What the call ended with, read as the client does on completion.
    static Ending EndingOf(IVXDataServiceCall& call) {
        Ending ending;
        call.GetState(ending.state);
        call.GetResponse(ending.response);
        platform::GetErrorInfo();
        call.GetError(ending.error);
        platform::ErrorInfoPtr error = platform::GetErrorInfo();
        ending.errorDocument = error ? error->Description() : "";
        return ending;
    }

    // Runs the request synchronously on a new call.
    Ending Run(const std::string& request) {
        std::shared_ptr<IVXDataServiceCall> call = NewCall();
        EXPECT_EQ(Submit(*call, request, false), S_OK) << LastError();
        return EndingOf(*call);
    }

    // The reply of a request that must succeed, loaded strictly.
    void Reply(const std::string& request, pugi::xml_document& document) {
        Ending ending = Run(request);
        ASSERT_EQ(ending.state, kDataServiceCallCompleted) << ending.errorDocument;
        platform::XmlLoadResult loaded = platform::LoadXml(ending.response, document);
        ASSERT_TRUE(loaded) << loaded.error << "\n" << ending.response;
    }

    // Pumps the user-interface dispatcher until the recorder has `count` completions or
    // the time is up.
    static void PumpUntil(const CompletionRecorder& recorder, std::size_t count,
                          std::chrono::milliseconds timeout = std::chrono::seconds(30)) {
        auto end = std::chrono::steady_clock::now() + timeout;
        while (recorder.completions.size() < count && std::chrono::steady_clock::now() < end) {
            platform::DefaultUiDispatcher().WaitAndRunPosted(std::chrono::milliseconds(20));
        }
    }

    TempDir settingsDir;
    ScopedEnv userSettings{platform::SettingsBackend::kUserFileVariable,
                           (settingsDir / "settings.db").string()};
    ScopedEnv machineSettings{platform::SettingsBackend::kMachineFileVariable,
                              (settingsDir / "machine.db").string()};
    std::shared_ptr<CompletionRecorder> callEvents = std::make_shared<CompletionRecorder>();
    std::shared_ptr<CompletionRecorder> workspaceEvents = std::make_shared<CompletionRecorder>();
    std::uint32_t cookie = 0;
};

} // namespace test_support
