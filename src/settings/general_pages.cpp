/*
 * Provides the general status page and its options page. Both offer export and import of the
 * settings through the same two functions, which work on the shown page and the controller. The
 * options page adds the reset of hidden messages and the slider for the wipe level, which it
 * writes when the level has changed since the last read or save.
 */
#include "controller/gui_prop.h"
#include "look/level_slider.h"
#include "platform/widget_thread.h"
#include "settings/pages.h"
#include "settings/status_page.h"
#include "suite/registry.h"
#include "suite/settings/options.h"
#include "suite/settings/wipe_levels.h"

namespace QEXPGUI {
namespace {

// Both save first, so that the file, or the backup, holds what the page shows.

void ExportSettings(SettingsFrame& frame)
{
    frame.SaveShownPage();
    frame.Controller().DoExportSettingsXML({}, {}, true);
}

void ImportSettings(SettingsFrame& frame)
{
    frame.SaveShownPage();
    // After a successful import the page still shows the old values and must be read again. A
    // failed or cancelled import leaves it untouched.
    if (frame.Controller().DoImportSettingsXML())
        frame.ReadShownPage();
}

class GeneralPage : public StatusPage {
public:
    explicit GeneralPage(SettingsFrame& frame) : StatusPage(frame, PageId::General)
    {
        // Both cards are greyed out in a portable installation, as are the two tools on the
        // options page.
        SetEnabled({AddCard("reExportXML", "pbExportXML", "document-export", XLS_BTN_EXPORT_SETTINGS_XML,
                            XLS_INFO_EXPORT_SETTINGS, AdminAction([this] { ExportSettings(m_frame); })),
                    AddCard("reImportXML", "pbImportXML", "document-import", XLS_BTN_IMPORT_SETTINGS_XML,
                            XLS_INFO_IMPORT_SETTINGS, AdminAction([this] { ImportSettings(m_frame); }))},
                   !m_bPortable);
        AddLink("btntabAllgmeinExtended", PageId::GeneralOptions);
    }
};

class GeneralOptionsPage : public SettingsPage {
public:
    explicit GeneralOptionsPage(SettingsFrame& frame) : SettingsPage(frame, PageId::GeneralOptions)
    {
        QToolButton* tbExportSettings = NewTool("tbExportSettings", XLS_BTN_EXPORT_SETTINGS_XML, "document-export",
                                                AdminAction([this] { ExportSettings(m_frame); }));
        QToolButton* tbImportSettings = NewTool("tbImportSettings", XLS_BTN_IMPORT_SETTINGS_XML, "document-import",
                                                AdminAction([this] { ImportSettings(m_frame); }));
        QToolButton* tbResetMessages =
            NewTool("tbResetMessages", XLS_TXT_RESET_MESSAGES, "edit-clear-history", Action([this] {
                        m_prop.DoReactivateAllMessages(true);
                        PumpFor(500ms); // The greyed button is the only sign that something has happened.
                    }));
        tbResetMessages->setToolTip(Qs(Format("Messages %s", WithoutMnemonic(XLS_BTN_RESET))));
        QGroupBox* level = NewGroup("pnlRmvLevel", XLS_TXT_SOURCE_WIPELEVEL,
                                    Column({NewParagraph("lblRmvLevel", XLS_INFO_ALLGEMEINWIPELEVEL), m_level}));
        // Measured in average characters of the current font instead of pixels, so the paragraph
        // keeps a readable line length at other font sizes.
        level->setMaximumWidth(kReadableLine * fontMetrics().averageCharWidth());
        SetContent(Row({tbExportSettings, tbImportSettings, tbResetMessages, Stretch}), Column({level, Stretch}));
        SetEnabled({tbExportSettings, tbImportSettings}, !m_bPortable);
    }

    // Compares with the last known level and replaces it in one step. With 2 stored and the slider
    // at 3, the exchange returns 2 and 3 is written. The next save compares 3 with 3 and writes
    // nothing.
    void DoSave() override
    {
        if (std::exchange(m_stored, m_level->Level()) != m_level->Level())
            Stored(TKorvexReg::ZEZSetRegOptKillSave(m_pLSOwner, m_level->Level()));
    }

private:
    void DoRead() override
    {
        // No control on this page shows this setting. Reading the page is merely the occasion to
        // store its default.
        WriteDefaultIfMissing(kCardTerminalPort);
        // The level read goes to the slider and to m_stored alike, which gives DoSave its basis
        // for comparison.
        m_level->SetLevel(m_stored = TKorvexReg::ZEZGetRegOptKillSave(m_pLSOwner));
    }

    LevelSlider* const m_level = new LevelSlider("tbRmvLevel", "lblLevelInfo");
    int m_stored = 0;
};

} // namespace

SettingsPage* NewGeneralPage(SettingsFrame& frame, PageId page)
{
    if (page == PageId::GeneralOptions)
        return new GeneralOptionsPage(frame);
    return new GeneralPage(frame);
}

} // namespace QEXPGUI
