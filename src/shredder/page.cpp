#include "shredder/page.h"

#include "suite/loader.h"
#include "suite/messages.h"
#include "suite/settings/wipe_levels.h"
#include "suite/texts/wipe_levels.h"

namespace QEXPGUI {

ShredderPage::ShredderPage(ShredderFrame& frame, const PageTraits& traits)
    : m_frame(frame), m_prop(frame.Controller()), m_pLSOwner(m_prop.Owner()), m_traits(traits)
{
    setObjectName(traits.name);
    QFont font = m_heading->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.2);
    m_heading->setFont(font);
    m_heading->setParent(this);
}

void ShredderPage::SetContent(QWidget* tools, QLayout* body, std::string_view hint)
{
    QBoxLayout* column = Column({m_heading});
    if (!hint.empty())
        column->addWidget(NewParagraph("lblPageHint", hint));
    if (tools)
        column->addWidget(tools);
    column->addLayout(body, 1);
    column->setContentsMargins({});
    setLayout(column);
}

QFrame* ShredderPage::NewStrip(QBoxLayout* buttons, std::string_view part) const
{
    // "tsWipeFiles" has the strips "toolStripWipeFiles" and "toolStripWipeFilesRun".
    return NewToolStrip(Format("toolStrip%s%s", std::string_view(m_traits.name).substr(2), part).c_str(), buttons);
}

QToolButton* ShredderPage::NewTool(const char* name, std::string_view text, std::string_view icon, Handler handler)
{
    QToolButton* button = NewToolButton(name, text, icon);
    OnClick(button, std::move(handler));
    return button;
}

QLayout* ShredderPage::NewRunTools(const char* runButton, const char* levelButton, std::string_view caption,
                                   std::string_view icon)
{
    const WipeRun& own = *RunSetUpOn(m_traits.page);
    m_run = NewTool(runButton, caption, icon, [&own, this] { m_frame.StartRun(own.run, false); });
    QBoxLayout* row = Row({m_run});
    if (own.hasFastMode) {
        m_runFast = NewTool(Format("%sFast", runButton).c_str(), XLS_BTN_WIPE_FAST, "media-seek-forward",
                            [&own, this] { m_frame.StartRun(own.run, true); });
        m_runFast->setToolTip(Qs(XLS_TXT_WIPE_FAST_HINT));
        row->addWidget(m_runFast);
    }
    if (levelButton) {
        m_level = NewTool(levelButton, XLS_TXT_WIPELEVEL_DP, "configure", [this] { m_frame.Select(*m_traits.parent); });
        row->addWidget(m_level);
    }
    return row;
}

int ShredderPage::Level() const
{
    const GroupTraits* group = GroupOf(m_traits.parent.value_or(m_traits.page));
    return ReadWipeLevel(m_pLSOwner, group ? *group->level : kFileWipeLevel);
}

void ShredderPage::Refresh()
{
    m_heading->setText(Qs(Title()));
    if (m_run)
        m_run->setEnabled(CanRun());
    if (m_runFast) {
        m_runFast->setEnabled(CanRun());
        m_runFast->setVisible(Level() > 0);
    }
    if (m_level) {
        m_level->setText(Qs(Format("%s %d", XLS_TXT_WIPELEVEL_DP, Level())));
        m_level->setToolTip(Qs(WipeLevelText(Level())));
    }
    UpdateButtons();
    m_frame.RefreshFrame();
}

bool ShredderPage::Work(const std::function<bool(JobReport&)>& operation)
{
    return m_frame.Job([&](JobReport& report) {
        const bool result = operation(report);
        Refresh();
        return result;
    });
}

std::vector<std::string> ShredderPage::ShowDirFileOpen(bool bFolder)
{
    TLSStringList paths;
    bool abort = false;
    if (char folder[kPathSize] = {}; !bFolder)
        TKorvexDyn::DYN_LSAskSelectFiles(m_pLSOwner, &paths, true, &abort, nullptr);
    else if (TKorvexDyn::DYN_LSAskSelectDir(m_pLSOwner, folder, &abort))
        paths.AddString(folder);
    std::erase_if(paths, [&](const std::string& path) {
        return abort || !(bFolder ? TLSFile::DirExist(path) : TLSFile::FileExists(path));
    });
    return paths;
}

void ShredderPage::DoOpenFile(std::string_view path)
{
    TLSError::StdErrorMsg(m_pLSOwner, TShellAPI::ShellCmd(m_pLSOwner, path), XLS_ERR_OPEN_LISTED);
}

void ShredderPage::WarnOfSSD(const WipeListState& state)
{
    if (state.bFilesOnSSD)
        TLSError::StdHinweisMsg(m_pLSOwner, XLS_TXT_WIPEON_SSD, {"SHREDDER", "MSG_WIPEONSSD"});
}

bool WipeWarning::Accepted(TLSOwner* owner)
{
    return m_accepted = m_accepted || TLSError::StdWarningMsg(owner, XLS_TXT_WIPEWARNING);
}

void BindKey(QWidget* control, Qt::Key key, QAbstractButton* button)
{
    OnKey(control, key, [button] { button->click(); });
}

} // namespace QEXPGUI
