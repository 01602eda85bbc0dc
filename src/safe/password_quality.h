#pragma once

#include "look/form.h"

#include <QProgressBar>

namespace QEXPGUI {

/// The bar "pbQuali" and its label "lblQualiProzent": green from the user's minimum quality on, else red.
class QualityMeter : public QWidget {
public:
    explicit QualityMeter(const TLSUserConfig& config);

    void Rate(const Secret& password);

private:
    const TLSUserConfig& m_config;
    QProgressBar* const pbQuali = New<QProgressBar>("pbQuali");
    QLabel* const lblQualiProzent = NewLabel("lblQualiProzent");
};

/// The notice that says why a new password is refused; null for one that will do.
const char* RefusalOfNewPassword(const TLSUserConfig& config, const Secret& password, const Secret& repeated);

} // namespace QEXPGUI
