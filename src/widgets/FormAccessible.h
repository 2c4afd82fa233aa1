#pragma once

namespace lumo {

// The program's own top-level windows are plain widgets, which Qt's
// accessibility reports as fillers; a screen reader then neither announces
// them nor reads their titles. This registers (once) an accessibility
// factory that reports them as windows named by their titles.
void ReportProgramWindowsAsWindows();

} // namespace lumo
