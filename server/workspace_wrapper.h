#pragma once

#include "platform/dispatch.h"
#include "platform/hresult.h"
#include "server/data_service_call.h"
#include "server/workspace.h"

#include <cstdint>
#include <memory>
#include <string>

// Holds the server's workspace object and an event sink connected to it. The main frame
// inherits it and overrides the event operations it handles; the base versions do nothing.
class CVXWorkspaceWrapper {
public:
    class CEventSink;

    CVXWorkspaceWrapper();
    virtual ~CVXWorkspaceWrapper();
    CVXWorkspaceWrapper(const CVXWorkspaceWrapper&) = delete;
    CVXWorkspaceWrapper& operator=(const CVXWorkspaceWrapper&) = delete;

    // The server's events, in the order the sink declares them.
    virtual void OnChangeStatus(std::int32_t status);
    virtual void OnCompleteDataServiceCall(const std::shared_ptr<IVXDataServiceCall>& call);
    virtual void OnStatusMessage(const std::string& text);
    virtual void OnWarningMessage(const std::string& text);
    virtual void OnErrorMessage(const std::string& text);
    virtual void OnTraceMessage(const std::string& text);
    virtual void OnDSUpdateEvent(const std::string& first, const std::string& second);
    virtual HRESULT OnKBDialogRequest(const platform::DispatchPtr& request);

    // Connects the event sink to the workspace object once; failures throw ComError.
    void AdviseEvents();
    // Closes the workspace object, disconnects the sink and releases both; a failing
    // Close throws ComError before anything is released.
    void CloseSession();

    bool IsAdvised() const { return advised_; }

protected:
    WorkspacePtr workspace_;

private:
    std::shared_ptr<CEventSink> eventSink_;
    std::uint32_t adviseCookie_ = 0;
    bool advised_ = false;
};

// The dispatch object the workspace raises its events on. It checks each event's
// arguments and forwards those that fit to its owner; a misfit or an event arriving
// after the owner let go is ignored (answered with success, or E_FAIL for the dialog
// request, which expects an answer).
class CVXWorkspaceWrapper::CEventSink : public platform::IDispatchObject {
public:
    explicit CEventSink(CVXWorkspaceWrapper* owner) : owner_(owner) {}

    void ClearOwner() { owner_ = nullptr; }

    HRESULT GetIDOfName(const std::string& name, std::int32_t& dispatchId) override;
    HRESULT Invoke(std::int32_t dispatchId, const std::vector<platform::Variant>& arguments,
                   platform::Variant* result) override;

private:
    CVXWorkspaceWrapper* owner_;
};
