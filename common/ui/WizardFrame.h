#pragma once

#include "common/ui/DialogFrame.h"

#include <QStringList>

class QPushButton;
class QStackedWidget;

// The frame of the wizards: one page at a time in Frame1, each with its own
// title and instruction text in the header strip, and Prev, Next, Finish,
// Exit and Help below. The wizard connects Prev, Next and Finish and decides
// when each is enabled; Exit closes the window.
class WizardFrame : public DialogFrame
{
    Q_OBJECT

public:
    QStackedWidget *Frame1 = nullptr;
    QPushButton *CommandBack = nullptr;
    QPushButton *CommandForward = nullptr;
    QPushButton *CommandFinish = nullptr;
    QPushButton *CommandCancel = nullptr;
    QPushButton *CommandHelp = nullptr;

protected:
    WizardFrame(const QString &windowName, QWidget *parent);

    // The header texts of the pages, by page number.
    void setPageTexts(const QStringList &titles, const QStringList &instructions);
    // Shows the page with its header texts and gives focus to its first field.
    void showPage(int page, QWidget *firstField);
    // Gives the window its size and keeps that as its smallest; the wizard's
    // buttons keep their own widths.
    void finishWizardLoad(int width, int height);

private:
    QStringList m_titles;
    QStringList m_instructions;
};
