/*
 * Runs the chosen sections one after another by borrowing the work of other pages. Read lists the
 * sections whose page the frame offers, and Save hands the check marks to m_prop. Execute walks
 * kSections and takes the choice from m_prop, not from the rows, so a check mark counts only once
 * it is there. A section answers with a Done, which is empty if there was nothing to run.
 */
#include "shredder/complete_page.h"

#include "platform/item_view.h"
#include "shredder/option_rows.h"
#include "shredder/tracks_page.h"
#include "suite/scope.h"
#include "suite/settings/shredder_drives.h"
#include "suite/texts/shredder_drives.h"

namespace QEXPGUI {

const CompletePage::Section CompletePage::kSections[] = {
    {kCompleteRecycleBin, XLS_TXT_WIPE_RECYCLEBIN, "user-trash", Page::WipeFiles, &CompletePage::WipeRecycleBin},
    {kCompleteInternet, XLS_TXT_WIPE_INTERNET_LONG, "globe", Page::WipeInternet, &CompletePage::WipeBrowsers},
    {kCompleteDesktop, XLS_TXT_WIPE_WINDOWS_LONG, "user-desktop", Page::WipeInternet, &CompletePage::WipeDesktop},
    {kCompleteTempFiles, XLS_TXT_WIPE_TEMPFILES_LONG, "folder-temp", Page::Temp, &CompletePage::WipeTemp,
     XLS_TXT_NO_FOLDER_CHOSEN},
    {kCompleteFreeBAT, XLS_TXT_WIPE_FREEBAT_LONG, "view-list-text", Page::FreeBAT, &CompletePage::WipeFreeBAT,
     XLS_TXT_NO_LIST_ENTRIES},
    {kCompleteDrives, XLS_TXT_WIPE_DRIVES_LONG, "drive-harddisk", Page::FreeSpace, &CompletePage::WipeFreeSpace,
     XLS_TXT_NO_DRIVE_CHOSEN},
};

CompletePage::CompletePage(ShredderFrame& frame, const PageTraits& traits)
    : ShredderPage(frame, traits),
      lvCompleteOption(new ListView("lvCompleteOption", XLS_CHK_WIPE_OVERVIEW, {{XLS_CHK_WIPE_OVERVIEW}}))
{
    lvCompleteOption->onCheck = [this](Item&) { Refresh(); };
    SetContent(nullptr,
               Column({{lvCompleteOption, 1}, NewStrip(Row({Stretch, NewRunTools("tbWipeComplete", nullptr)}), "Run")}),
               XLS_TXT_COMPLETE_HINT);
}

bool CompletePage::Read(JobReport&)
{
    lvCompleteOption->Clear();
    // The rows have an order of their own, apart from the running order of kSections. Options are
    // matched by address, which works because Section holds a reference and not a copy.
    for (const Option* listed : {&kCompleteTempFiles, &kCompleteInternet, &kCompleteDesktop, &kCompleteDrives,
                                 &kCompleteRecycleBin, &kCompleteFreeBAT})
        for (const Section& section : kSections)
            if (&section.option == listed && m_frame.PageOf(section.needs))
                BindOption(lvCompleteOption->Add({section.title}, section.icon), m_prop, section.option);
    return true;
}

bool CompletePage::Save()
{
    return SaveOptions(*lvCompleteOption, m_prop);
}

bool CompletePage::CanRun() const
{
    return std::ranges::any_of(lvCompleteOption->TopItems(), &Item::Checked);
}

bool CompletePage::Execute(RunContext& run)
{
    const ScopedValue noQuestions(m_pLSOwner->bSilent, true);
    JobReport& report = run.report;
    bool all = true;
    for (const Section& section : kSections) {
        // After an abort the loop skips whatever is left instead of returning, so End is still
        // reached.
        if (report.Aborted() || !m_frame.PageOf(section.needs) || !m_prop.Read(section.option))
            continue;
        report.Begin(kGaugeWipeFiles, {Format("%s...", section.title)});
        // A context of its own keeps a section's flags out of run: FreeSpacePage::Execute, for
        // one, sets bShutDown, which must wait for the last section.
        RunContext part{report, run.bFastMode};
        const Done done = (this->*section.wipe)(part);
        ClearLSError(m_pLSOwner); // The section has given its reasons already.
        // Asks whether there is a result, not whether it is good: a Done of false goes to Outcome,
        // an empty one leaves all unchanged.
        if (done)
            all &= report.Outcome(*done, section.title);
        else
            report.Status(StatusIcon::None, Format(XLS_TXT_NOTHING_TO_DO, section.title, section.whyNothing));
    }
    run.bShutDown = run.bShutDownWished;
    return report.End(all, XLS_TXT_WIPE_COMPLETE_DONE, XLS_ERR_WIPE_COMPLETE);
}

CompletePage::Done CompletePage::WipeRecycleBin(RunContext& run)
{
    // Local, so that the paths gathered on the wipe list page stay out of this run.
    WipeSelection trash;
    WipeListState state;
    return m_prop.DoClearRecycle(trash) &&
           m_prop.DoWipeFileList(m_prop.DoListWipeFiles(trash, state, run.report), {}, MethodOf(run), run.report);
}

CompletePage::Done CompletePage::WipeBrowsers(RunContext& run)
{
    // Needs no null check, since Execute skips a section whose page is missing.
    return static_cast<TracksPage*>(m_frame.PageOf(Page::WipeInternet))->Wipe(true, false, run);
}

CompletePage::Done CompletePage::WipeDesktop(RunContext& run)
{
    return static_cast<TracksPage*>(m_frame.PageOf(Page::WipeInternet))->Wipe(false, true, run);
}

CompletePage::Done CompletePage::WipeTemp(RunContext& run)
{
    // Folders are tried even if the files failed. An empty part counts as good: no files and
    // failed folders give true && false, which is false.
    const Done files = RunPart(Run::TempFiles, run), folders = RunPart(Run::TempDirs, run);
    if (!files && !folders)
        return std::nullopt;
    return files.value_or(true) && folders.value_or(true);
}

CompletePage::Done CompletePage::RunPart(Run part, RunContext& run)
{
    ShredderPage& other = *m_frame.PageOf(RunOf(part).page);
    // Read must come before CanRun, which judges by what the page has listed.
    if (run.report.Aborted() || !other.Read(run.report))
        return false;
    return other.CanRun() ? Done(other.Execute(run)) : std::nullopt;
}

} // namespace QEXPGUI
