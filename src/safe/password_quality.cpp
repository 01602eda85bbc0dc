/*
 * Rates new passwords by the user's settings for quality and length. The meter and the final
 * refusal share QualityOf, so they cannot judge the same password differently.
 */
#include "safe/password_quality.h"

#include "suite/passwords.h"
#include "suite/texts/passwords.h"

namespace QEXPGUI {
namespace {

PasswordQuality QualityOf(const TLSUserConfig& config, const Secret& password)
{
    return TKeyMgmt::IsPasswordQualiOK(password, config.dwMinPasswordQuality, config.dwMinPasswordLength);
}

} // namespace

QualityMeter::QualityMeter(const TLSUserConfig& config) : m_config(config)
{
    pbQuali->setTextVisible(false);
    pbQuali->setMaximumHeight(fontMetrics().height() * 2 / 3);
    pbQuali->setAccessibleName(XLS_TXT_PASSWORD_QUALITY);
    lblQualiProzent->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Room for the widest text, so that the bar keeps its width from 5% to 100%.
    lblQualiProzent->setMinimumWidth(fontMetrics().horizontalAdvance("100%"));
    setLayout(Row({{pbQuali, 1}, lblQualiProzent}));
    Rate({});
}

void QualityMeter::Rate(const Secret& password)
{
    const auto [percent, ok] = QualityOf(m_config, password);
    pbQuali->setValue(static_cast<int>(percent));
    lblQualiProzent->setText(Qs(Format("%d%%", percent)));
    SetTextColour(lblQualiProzent, ok ? TLSSkin().good : TLSSkin().bad);
}

const char* RefusalOfNewPassword(const TLSUserConfig& config, const Secret& password, const Secret& repeated)
{
    // Compared first, so that a typing error is reported before any weakness.
    if (password != repeated)
        return XLS_INFO_PW_WRONG_REPEATED;
    // Quality counts only while the first setting exceeds the second: with 12 and 8 a poor
    // password is refused, with 8 and 8 it passes.
    if (config.dwLengthWithoutQualityTest > config.dwMinPasswordLength && !QualityOf(config, password).ok)
        return XLS_INFO_PW_BADQUALITY;
    return nullptr;
}

} // namespace QEXPGUI
