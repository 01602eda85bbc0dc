#include "shredder/tracks_page.h"

#include "controller/track_options.h"
#include "platform/item_view.h"
#include "shredder/option_rows.h"

namespace QEXPGUI {

TracksPage::TracksPage(ShredderFrame& frame, const PageTraits& traits) : ShredderPage(frame, traits)
{
    SetContent(nullptr,
               Column({{tvWipeInternet, 1},
                       NewStrip(Row({Stretch, NewRunTools("tbWipeInternet", "tbWipeInternetLevel")}), "Run")}),
               XLS_TXT_TRACKS_HINT);
}

bool TracksPage::Read(JobReport&)
{
    // The tree is built anew after every run and update; the user's place in it must not be lost.
    const Item* selected = tvWipeInternet->SelectedItem();
    const std::string selectedGroup = !selected ? "" : (selected->Parent() ? selected->Parent() : selected)->Text();
    const std::string selectedRow = selected && selected->Parent() ? selected->Text() : "";
    tvWipeInternet->Clear();
    Item* again = nullptr;
    for (const TrackSource& source : kTrackSources) {
        if (!TLSBrowser::IsInstalled(source.target))
            continue;
        Item& group = tvWipeInternet->Add({source.name}, source.icon);
        for (const TQEXInternetSettings& track : source.Options()) {
            Item& row = BindOption(group.Add({track.label}), m_prop, track.option);
            if (source.name == selectedGroup && track.label == selectedRow)
                again = &row;
        }
        group.setExpanded(true);
        if (source.name == selectedGroup && !again)
            again = &group;
    }
    tvWipeInternet->Select(again);
    return true;
}

bool TracksPage::Save()
{
    return SaveOptions(*tvWipeInternet, m_prop);
}

bool TracksPage::Wipe(bool bInternetFiles, bool bWindowsFiles, RunContext& run)
{
    run.report.StopWhenSet(m_frame.Launched().pbAbort);
    return m_prop.DoWipeInternet(bInternetFiles, bWindowsFiles, MethodOf(run), run.report);
}

} // namespace QEXPGUI
