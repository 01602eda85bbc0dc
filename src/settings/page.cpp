#include "settings/page.h"

#include "controller/gui_prop.h"
#include "platform/widget_thread.h"
#include "suite/certificates.h"
#include "suite/loader.h"
#include "suite/machine.h"
#include "suite/messages.h"
#include "suite/modules.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QValidator>

namespace QEXPGUI {
namespace {

class ScrollingRow : public QScrollArea {
public:
    explicit ScrollingRow(QWidget* row)
    {
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
        setFocusPolicy(Qt::NoFocus);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setWidget(row);
        viewport()->setAutoFillBackground(false);
        row->setAutoFillBackground(false);
    }

    QSize sizeHint() const override { return {widget()->sizeHint().width(), Height()}; }
    QSize minimumSizeHint() const override { return {QScrollArea::minimumSizeHint().width(), Height()}; }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QScrollArea::resizeEvent(event);
        updateGeometry(); // The scroll bar may have come or gone.
    }

private:
    int Height() const
    {
        const bool scrolls = widget()->minimumSizeHint().width() > width();
        return widget()->sizeHint().height() + (scrolls ? horizontalScrollBar()->sizeHint().height() : 0);
    }
};

} // namespace

QWidget* NewScrollingRow(const char* name, QWidget* row)
{
    auto* area = new ScrollingRow(row);
    area->setObjectName(name);
    return area;
}

std::string Module::StateText(bool active) const
{
    return Format("%s %s", WithoutMnemonic(name), active ? XLS_TXT_ISACTIVE : XLS_TXT_ISDEACTIVE);
}

std::string ProgramMissing(std::string_view program)
{
    return IsSuiteProgramInstalled(ModuleProgram(program)) ? std::string() : XLS_WHY_NOT_INSTALLED;
}

SettingsPage::SettingsPage(SettingsFrame& frame, PageId id)
    : OwnerSettings(frame.Controller().Owner()), m_frame(frame), m_prop(frame.Controller()), m_pLSOwner(m_prop.Owner()),
      m_config(m_prop.m_UserConfig), m_bAdmin(m_prop.m_bHKLMWrite), m_bPortable(m_prop.m_bPortable), m_id(id),
      m_body(New<QWidget>("pnlPage"))
{
    setObjectName(InfoOf(id).name);
    auto* area = New<QScrollArea>("scrPage");
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setFocusPolicy(Qt::NoFocus);
    area->setWidget(m_body);
    // The page keeps the look of the tab it lies on.
    area->viewport()->setAutoFillBackground(false);
    m_body->setAutoFillBackground(false);
    QWidget::setLayout(Column({area}));
    layout()->setContentsMargins(0, 0, 0, 0);
}

void SettingsPage::Load()
{
    DoRead();
    for (const Handler& update : m_moduleViews)
        update();
}

bool SettingsPage::MayManage() const
{
    return m_prop.m_bHKCUWrite || m_config.bMayManageSafes;
}

bool SettingsPage::Stored(bool ok) const
{
    return TLSError::StdErrorMsg(m_pLSOwner, ok, XLS_ERR_SETTING_NOT_STORED);
}

void SettingsPage::SetContent(QLayout* tools, QLayout* body)
{
    m_actionArea = NewPanel("toolStripPage", tools, Margins::None);
    SetLayout(Column({NewScrollingRow("scrToolStrip", m_actionArea), {body, 1}}));
    m_body->layout()->setContentsMargins(12, 8, 12, 12);
}

void SettingsPage::SetLayout(QLayout* layout)
{
    m_body->setLayout(layout);
}

void SettingsPage::AddNotice(QLabel* notice)
{
    static_cast<QBoxLayout*>(layout())->insertWidget(0, notice);
    notice->setContentsMargins(12, 8, 12, 0);
}

Handler SettingsPage::Action(Handler handler)
{
    return [this, handler = std::move(handler)] { m_frame.RunAction(m_actionArea, handler); };
}

Handler SettingsPage::AdminAction(Handler handler)
{
    return Action([this, handler = std::move(handler)] {
        if (m_frame.RequireAdmin(m_id))
            handler();
    });
}

Handler SettingsPage::Changing(std::function<bool()> change)
{
    return [this, change = std::move(change)] {
        m_frame.SaveShownPage();
        if (change())
            m_frame.ReadShownPage();
    };
}

void SettingsPage::ShowAnew()
{
    if (m_frame.IsSelected(m_id))
        m_frame.ReadShownPage();
    else
        m_frame.SelectPage(m_id);
}

QToolButton* SettingsPage::NewTool(const char* name, std::string_view text, std::string_view icon, Handler action)
{
    QToolButton* button = NewToolButton(name, text, icon);
    OnClick(button, std::move(action));
    return button;
}

QLayout* SettingsPage::NewSwitchTools(const Module& module, const char* activateName, const char* deactivateName)
{
    QToolButton* activate = NewTool(activateName, XLS_BTN_ACTIVATE_MODULE, "system-run", SwitchAction(module));
    QToolButton* deactivate = NewTool(deactivateName, XLS_BTN_DEACTIVATE_MODULE, "process-stop", SwitchAction(module));
    deactivate->setToolTip(Qs(WithoutMnemonic(module.deactivate)));
    WatchModule(module, [=, this, &module](bool active) {
        activate->setHidden(active);
        deactivate->setHidden(!active);
        activate->setEnabled(true);
        activate->setToolTip(Qs(WithoutMnemonic(module.activate)));
        if (const std::string missing = module.WhyUnavailable(m_prop, active); !missing.empty())
            SetNotAvailable(activate, missing);
    });
    return Row({activate, deactivate});
}

Handler SettingsPage::SwitchAction(const Module& module)
{
    const Handler toggle = [this, &module] {
        m_frame.SaveShownPage();
        const bool wasActive = module.isActive(m_prop);
        m_frame.m_bStartSSO |= wasActive && InfoOf(m_id).group == PageId::Sso;
        if (!module.setActive(m_prop, !wasActive))
            return;
        m_frame.ReadShownPage();
        const bool active = module.isActive(m_prop);
        if (!module.tell || !module.tell(m_prop, active))
            TLSError::StdHinweisMsg(m_pLSOwner, module.StateText(active) + ".");
    };
    return module.needsAdmin ? AdminAction(toggle) : Action(toggle);
}

void SettingsPage::WatchModule(const Module& module, std::function<void(bool)> show)
{
    m_moduleViews.emplace_back([this, &module, show = std::move(show)] { show(module.isActive(m_prop)); });
}

void OnLeave(QLineEdit* edit, Handler handler)
{
    QObject::connect(edit, &QLineEdit::editingFinished, edit, [edit, handler = std::move(handler)] {
        if (edit->isModified())
            Guarded(Utf8(edit->objectName()), handler);
    });
}

void ShowWholeValues(QComboBox* box, std::string_view label)
{
    const auto show = [box, label = std::string(WithoutMnemonic(label))] {
        for (int index = 0; index < box->count(); ++index)
            box->setItemData(index, box->itemText(index), Qt::ToolTipRole);
        box->setToolTip(box->currentText().isEmpty() ? Qs(label)
                                                     : Qs(Format("%s: %s", label, Utf8(box->currentText()))));
    };
    QObject::connect(box, &QComboBox::currentTextChanged, box, show);
    QObject::connect(box->model(), &QAbstractItemModel::rowsInserted, box, show);
    show();
}

QLabel* NewFieldLabel(std::string_view text, QWidget* field)
{
    const std::string name = "lbl_" + Utf8(field->objectName());
    return NewLabel(name.c_str(), Format("%s:", WithoutMnemonic(text)), field);
}

void ResetPasswordEdit(QLineEdit* edit, std::size_t bufferSize)
{
    delete edit->validator();
    WipeEdit(edit);
    edit->setText({});
    LimitToBuffer(edit, bufferSize);
}

bool AskForFile(TLSOwner* owner, QLineEdit* path)
{
    char file[kPathSize] = {};
    bool abort = false;
    if (!TKorvexDyn::DYN_DoAskFileSaveAs(owner, file, Utf8(path->text()).c_str(), &abort) || abort)
        return false;
    path->setText(Qs(file));
    return true;
}

void OpenCertificateManager(TLSOwner* owner, bool asSystem)
{
    bool abort = false;
    const bool opened = asSystem ? TKeyMgmt::DoCertMgrAsSystem(owner) : TKeyMgmt::DoCertMgr(owner, &abort);
    TLSError::StdErrorMsg(owner, opened, XLS_ERR_CERT_MANAGER, abort);
}

void SetEnabled(std::initializer_list<QWidget*> controls, bool enabled)
{
    for (QWidget* control : controls)
        control->setEnabled(enabled);
}

} // namespace QEXPGUI
