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
    /// What a section has done: its result, or nothing, since its pages had nothing to run.
    using Done = std::optional<bool>;

    struct Section {
        const Option& option;
        const char* title;
        const char* icon;
        Page needs; ///< A user who may not see this page does not get the section.
        Done (CompletePage::*wipe)(RunContext&);
        const char* whyNothing = nullptr; ///< Why its pages had nothing to run.
    };

    /// In the order in which they run: free space last, since the others make more of it.
    static const Section kSections[];

    Done WipeRecycleBin(RunContext& run);
    Done WipeBrowsers(RunContext& run);
    Done WipeDesktop(RunContext& run);
    Done WipeTemp(RunContext& run);
    Done WipeFreeBAT(RunContext& run) { return RunPart(Run::FreeBAT, run); }
    Done WipeFreeSpace(RunContext& run) { return RunPart(Run::FreeSpace, run); }
    /// Carries out another run on its own page, as a part of this one.
    Done RunPart(Run part, RunContext& run);

    ListView* const lvCompleteOption;
};

} // namespace QEXPGUI
