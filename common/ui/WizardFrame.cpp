#include "common/ui/WizardFrame.h"

#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

WizardFrame::WizardFrame(const QString &windowName, QWidget *parent) : DialogFrame(windowName, parent)
{
    Frame1 = new QStackedWidget(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    body()->addWidget(Frame1, 1);
    CommandBack = addCommandButton(QStringLiteral("CommandBack"), QStringLiteral("<< &Prev"));
    CommandForward = addCommandButton(QStringLiteral("CommandForward"), QStringLiteral("&Next >>"));
    CommandFinish = addCommandButton(QStringLiteral("CommandFinish"), QStringLiteral("&Finish"));
    CommandCancel = addCommandButton(QStringLiteral("CommandCancel"), QStringLiteral("E&xit"));
    CommandHelp = addHelpButton();
    connect(CommandCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void WizardFrame::setPageTexts(const QStringList &titles, const QStringList &instructions)
{
    m_titles = titles;
    m_instructions = instructions;
}

void WizardFrame::showPage(int page, QWidget *firstField)
{
    Frame1->setCurrentIndex(page);
    setHeaderTexts(m_titles.value(page), m_instructions.value(page), QStringLiteral("lblTitle"),
                   QStringLiteral("lblInstructions"));
    if (firstField)
        firstField->setFocus();
}

void WizardFrame::finishWizardLoad(int width, int height)
{
    resize(width, height);
    finishLoad(nullptr);
    setMinimumSize(size());
}
