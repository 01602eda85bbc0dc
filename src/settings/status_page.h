#pragma once

#include "settings/page.h"

namespace QEXPGUI {

/// A picture beside a heading and an explanation. All of it acts as one button.
class InfoCard : public QFrame {
public:
    InfoCard(const char* textName, Handler action);

    /// The card's pictures share one place, so all but one must be hidden.
    QLabel* AddPicture(const char* name, std::string_view icon);
    void SetText(std::string_view heading, std::string_view explanation);
    /// Disables the card and tells why in the tool tips of all its parts.
    void SetNotAvailable(std::string_view reason);

private:
    const Handler m_action;
    QLabel* const m_text;
    QBoxLayout* const m_pictures = Row({});
};

/// The first page of a group: a column of cards above the buttons that lead to the group's other pages.
class StatusPage : public SettingsPage {
protected:
    struct SwitchNames {
        const char* text;
        const char* activePicture;
        const char* inactivePicture;
    };

    StatusPage(SettingsFrame& frame, PageId id);

    void DoRead() override {}

    InfoCard* AddCard(const char* name, Handler action);
    InfoCard* AddCard(const char* name, const char* pictureName, std::string_view icon, std::string_view heading,
                      std::string_view explanation, Handler action);
    /// A card that shows the module's state and switches it.
    void AddSwitch(const Module& module, SwitchNames names);
    /// Runs the main action of another page of the group.
    Handler MainActionOf(PageId page);

    void AddButton(QPushButton* button);
    /// A button that selects another page; it is disabled when that page is not shown.
    void AddLink(const char* name, PageId target);

private:
    QBoxLayout* const m_cards = Column({});
    QBoxLayout* const m_buttons = Row({});
};

} // namespace QEXPGUI
