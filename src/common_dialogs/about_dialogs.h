#pragma once

#include "look/form.h"

namespace QEXPGUI {

/// Version, maker and links: what the About and the Donate window both show.
class InformationForm : public Form {
protected:
    InformationForm(TLSOwner* pLSOwner, const char* className, std::string_view icon, std::string_view caption);

    /// `extra` goes to the left of the buttons.
    void Arrange(QWidget* extra);

    QPushButton* const btnDonate = NewButton("btnDonate", Format("&%s", XLS_TXT_SPENDEN), "help-donate");
};

class GUIAboutKorvex : public InformationForm {
public:
    GUIAboutKorvex(TLSOwner* pLSOwner, const char* pCaption);
};

class GUIDonate : public InformationForm {
public:
    /// With `bShowSure` the user has asked for it, so it cannot be switched off.
    GUIDonate(TLSOwner* pLSOwner, const char* pCaption, bool bShowSure);

private:
    void OnClosed() override;

    QCheckBox* const chkbShowNext = NewCheckBox("chkbShowNext", XLS_TXT_SHOWNEXT);
};

} // namespace QEXPGUI
