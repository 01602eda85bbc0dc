#pragma once

#include "shredder/page.h"

namespace QEXPGUI {

/// Chooses and runs the complete wipe: the runs of other pages, one after the other and without questions.
class CompletePage : public ShredderPage {
public:
    CompletePage(ShredderFrame& frame, const PageTraits& traits);

    bool Read(JobReport&) override;
    bool Save() override;
    bool CanRun() const override;
    bool Execute(RunContext& run) override;

private:
    struct Section {
        const Option& option;
        const char* title;
        const char* icon;
        Page needs; ///< A user who may not see this page does not get the section.
        bool (CompletePage::*wipe)(RunContext&);
    };

    /// In the order in which they run: free space last, since the others make more of it.
    static const Section kSections[];

    bool WipeRecycleBin(RunContext& run);
    bool WipeBrowsers(RunContext& run);
    bool WipeDesktop(RunContext& run);
    bool WipeTemp(RunContext& run);
    bool WipeFreeBAT(RunContext& run) { return RunPart(Run::FreeBAT, run); }
    bool WipeFreeSpace(RunContext& run) { return RunPart(Run::FreeSpace, run); }
    /// Carries out another run on its own page, as a part of this one. A page with nothing to wipe has succeeded.
    bool RunPart(Run part, RunContext& run);

    ListView* const lvCompleteOption;
};

} // namespace QEXPGUI
