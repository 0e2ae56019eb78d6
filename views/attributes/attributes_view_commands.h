#pragma once

#include "platform/hresult.h"

#include <functional>
#include <optional>
#include <string>

class CVXAttributesView;
struct SelectedAttribute;

// The commands of the attributes view: each turns the selected cell into one document
// operation and then shows the object again. Enabling:
//
// | commands                        | enabled when                                         |
// |---------------------------------|------------------------------------------------------|
// | every command                   | a workspace is open                                  |
// | Properties                      | a row holding an attribute is selected (Binary too)  |
// | Insert Existing Item            | an object attribute that can take another object: a  |
// |                                 | vector, or a single one that holds none              |
// | Insert Item                     | the same, and no association (a new object belongs   |
// |                                 | to its owner)                                        |
// | Remove Item, Claim, UnClaim     | an object attribute or element that holds an object  |
// | Delete Item, Change Class       | the same, and no association                         |
// | options, object and case ones   | always                                               |
class CAttributesViewCommands {
public:
    explicit CAttributesViewCommands(CVXAttributesView& view);

private:
    void AddMenus();
    void AddOptions();
    void AddAttributeCommands();
    void AddObjectCommands();
    void AddCaseCommands();

    void OnProperties(const SelectedAttribute& selected);
    void OnInsertItem(const SelectedAttribute& selected, bool existing);
    void OnRemoveItem(const SelectedAttribute& selected, bool deleteItem);
    void OnChangeObjectClass(const SelectedAttribute& selected);
    void OnSelectObject();
    void OnSelectClassView();
    void OnCaseCreateLocal();
    void OnSetObjectGoverningCase();
    void OnResetGoverningCase();

    // Adds a command that acts on the selected attribute, enabled when `applies` says so.
    void AddOnSelection(int id, const char* handlerName,
                        std::function<void(const SelectedAttribute&)> handler,
                        std::function<bool(const SelectedAttribute&)> applies);
    // Runs a document operation that shows its own failure; on success the view shows the
    // object again, keeping the expanded rows.
    void Repopulating(HRESULT hr);
    bool WorkspaceOpen() const;

    CVXAttributesView& view_;
};
