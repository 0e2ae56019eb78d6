#pragma once

#include <cstdint>
#include <vector>

class CZOVezazuzeDoc;
class IExplorerFrame;
class QWidget;

// The case commands of a set of objects, shared by the folder view (the selected rows)
// and the attributes view (the shown object). Each shows its own failures and, when the
// cases changed, sends update 8 to every view.
namespace object_case_commands {

// "&Restricted...": a case that applies to these objects only, named in "Create Case".
void CreateRestrictedCase(CZOVezazuzeDoc& document, IExplorerFrame& frame, QWidget* owner,
                          const std::vector<std::int32_t>& oids);
// "Set &Object Governing Case...": the case picked in the server's case picker.
void SetGoverningCase(CZOVezazuzeDoc& document, IExplorerFrame& frame,
                      const std::vector<std::int32_t>& oids);
// "&Reset Object Governing Case": back to the workspace's default case.
void ResetGoverningCase(CZOVezazuzeDoc& document, IExplorerFrame& frame,
                        const std::vector<std::int32_t>& oids);

} // namespace object_case_commands
