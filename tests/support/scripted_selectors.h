#pragma once

#include "platform/component_registry.h"
#include "server/case_components.h"
#include "server/document_components.h"
#include "server/method_components.h"
#include "server/selector_components.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace test_support {

// The server's selection dialogs answered by the test. Every instance a document creates
// answers from one script the test holds, and writes the calls it receives into it.

// Registers `Selector` under a component name for the test's lifetime; `->` reaches the
// script.
template <typename Selector>
class Scripted {
public:
    using Script = typename Selector::Script;

    explicit Scripted(std::string name, Script answers = {})
        : Scripted(std::move(name), std::make_shared<Script>(std::move(answers))) {}
    // Answers from the script of another registration, which so sees these calls too.
    Scripted(std::string name, std::shared_ptr<Script> shared)
        : script(std::move(shared)), registration_(std::move(name), [answers = script] {
              return std::make_shared<Selector>(answers);
          }) {}

    Script* operator->() const { return script.get(); }

    const std::shared_ptr<Script> script;

private:
    platform::ScopedComponentRegistration registration_;
};

// What every script holds besides its answers: the calls, as "what argument" texts.
struct CallLog {
    std::vector<std::string> calls;
};

// The base of each scripted selector: its script, and the logging of a call into it.
template <typename ScriptType>
class ScriptedSelector {
public:
    using Script = ScriptType;
    explicit ScriptedSelector(std::shared_ptr<Script> script) : script_(std::move(script)) {}

protected:
    HRESULT Log(std::string call) {
        script_->calls.push_back(std::move(call));
        return S_OK;
    }
    std::shared_ptr<Script> script_;
};

// The class selector: chooses `chosen` when `ok`, else cancels.
struct ClassChoice : CallLog {
    bool ok = false;
    std::vector<std::string> chosen;
    std::int32_t offered = 3;
};

class ScriptedClassSelector : public IVXClassSelector, public ScriptedSelector<ClassChoice> {
public:
    using ScriptedSelector::ScriptedSelector;
    // The script of a user who picks the one class `name`.
    static ClassChoice Choosing(std::string name) {
        ClassChoice choice;
        choice.ok = true;
        choice.chosen = {std::move(name)};
        return choice;
    }

    HRESULT SetRootClass(const std::string& name) override { return Log("root " + name); }
    HRESULT SetCurrentClass(const std::string& name) override { return Log("current " + name); }
    HRESULT SetFlag(bool flag) override { return Log(flag ? "flag 1" : "flag 0"); }
    HRESULT Load(const WorkspacePtr&) override { return Log("load"); }
    HRESULT GetOfferedCount(std::int32_t& count) override {
        count = script_->offered;
        return S_OK;
    }
    HRESULT Show(const WorkspacePtr&, std::int32_t, bool& ok) override {
        ok = script_->ok;
        return Log("show");
    }
    HRESULT GetSelectedCount(std::int32_t& count) override {
        count = static_cast<std::int32_t>(script_->chosen.size());
        return S_OK;
    }
    HRESULT GetSelectedClassName(std::int32_t index, std::string& name) override {
        name = script_->chosen.at(static_cast<std::size_t>(index - 1));
        return S_OK;
    }
};

// The object and datasheet selectors: choose the objects `chosen`; none cancels.
struct ObjectChoice : CallLog {
    std::vector<std::int32_t> chosen;
};

class ScriptedObjectSelector : public IVXObjectSelector, public ScriptedSelector<ObjectChoice> {
public:
    using ScriptedSelector::ScriptedSelector;
    HRESULT SetClass(const std::string& name) override { return Log("class " + name); }
    HRESULT SetSecondText(const std::string& text) override { return Log("text " + text); }
    HRESULT SetInteger(std::int32_t value) override {
        return Log("integer " + std::to_string(value));
    }
    HRESULT SetSecondInteger(std::int32_t value) override {
        return Log("second integer " + std::to_string(value));
    }
    HRESULT SetThirdText(const std::string& text) override { return Log("third " + text); }
    HRESULT Show(const WorkspacePtr&, std::int32_t, bool& ok) override {
        ok = !script_->chosen.empty();
        return Log("show");
    }
    HRESULT GetSelection(std::string& selection) override {
        selection = "<Select>";
        for (std::int32_t oid : script_->chosen) {
            selection += "<Option Value=\"" + std::to_string(oid) + "\" />";
        }
        selection += "</Select>";
        return S_OK;
    }
};

class ScriptedDatasheetSelector : public IVXDatasheetSelector,
                                  public ScriptedSelector<ObjectChoice> {
public:
    using ScriptedSelector::ScriptedSelector;
    HRESULT SetWorkspace(const WorkspacePtr&) override { return Log("workspace"); }
    HRESULT Show(std::int32_t, bool& ok) override {
        ok = !script_->chosen.empty();
        return Log("show");
    }
    HRESULT GetSelectedDatasheets(std::vector<std::int32_t>& oids) override {
        oids = script_->chosen;
        return S_OK;
    }
};

// The case selector: each Show takes the next of `answers`; none left cancels.
struct CaseChoice : CallLog {
    std::int32_t caseCount = 3;
    std::deque<std::string> answers;
};

class ScriptedCaseSelector : public IVXCaseSelector, public ScriptedSelector<CaseChoice> {
public:
    using ScriptedSelector::ScriptedSelector;
    HRESULT Clear(std::int32_t) override { return Log("clear"); }
    HRESULT AddObject(std::int32_t oid) override { return Log("add " + std::to_string(oid)); }
    HRESULT SetSingleObject(bool single) override {
        return Log(single ? "single yes" : "single no");
    }
    HRESULT Load(const WorkspacePtr&) override { return Log("load"); }
    HRESULT GetCaseCount(std::int32_t& count) override {
        count = script_->caseCount;
        return S_OK;
    }
    HRESULT SetTitle(const std::string& title) override { return Log("title " + title); }
    HRESULT Show(const WorkspacePtr&, std::int32_t, bool& ok) override {
        ok = !script_->answers.empty();
        if (ok) {
            chosen_ = script_->answers.front();
            script_->answers.pop_front();
        }
        return Log("show");
    }
    HRESULT GetSelectedCase(std::int32_t, std::string& name) override {
        name = chosen_;
        return S_OK;
    }

private:
    std::string chosen_;
};

// The method selector: the user cancels it.
class ScriptedMethodSelector : public IVXMethodSelector, public ScriptedSelector<CallLog> {
public:
    using ScriptedSelector::ScriptedSelector;
    HRESULT SetObject(std::int32_t oid) override { return Log("object " + std::to_string(oid)); }
    HRESULT Show(const WorkspacePtr&, std::int32_t, bool& ok) override {
        ok = false;
        return Log("show");
    }
    HRESULT GetSelectedMethod(std::string&) override { return E_UNEXPECTED; }
    HRESULT RunMethod(const WorkspacePtr&, std::int32_t, const std::string&, std::int32_t,
                      std::int32_t, platform::Variant&) override {
        return E_UNEXPECTED;
    }
};

// The case picker: picks `choice`; an empty choice cancels.
class ScriptedCasePicker : public IVXCasePicker {
public:
    explicit ScriptedCasePicker(std::string choice) : choice_(std::move(choice)) {}
    HRESULT Initialise(std::int32_t) override { return S_OK; }
    HRESULT ShowSelection(const WorkspacePtr&, std::int32_t, bool& ok) override {
        ok = !choice_.empty();
        return S_OK;
    }
    HRESULT GetSelectedName(std::int32_t, std::string& name) override {
        name = choice_;
        return S_OK;
    }

private:
    std::string choice_;
};

} // namespace test_support
