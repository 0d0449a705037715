#pragma once

#include "common/ui/DialogFrame.h"

#include <QStringList>
#include <memory>

class QLabel;
class QPushButton;
class ReportList;
class idgen;
namespace db {
class Connection;
}

// "Copy A Campaign": lists every campaign; Select hands back the picked
// campaign's messages (files and descriptions, in sequence order). It writes
// nothing. Select, Cancel and the frame only hide it; its opener reads
// Cancelled, SelFiles and SelDescriptions and then destroys it.
class frmCampaignCopy : public DialogFrame
{
    Q_OBJECT

public:
    explicit frmCampaignCopy(QWidget *parent = nullptr);

    // The message files and their descriptions, entry k of both belonging to
    // one message; empty until a Select succeeds.
    const QStringList &SelFiles() const { return m_files; }
    const QStringList &SelDescriptions() const { return m_descriptions; }
    // True until a Select succeeds.
    bool Cancelled() const { return m_cancelled; }
    // Lists every campaign by name.
    void LoadData();

    ReportList *ListView1 = nullptr;
    QLabel *lblMsg = nullptr;
    QPushButton *CommandSave = nullptr;
    QPushButton *CommandCancel = nullptr;
    QPushButton *CommandHelp = nullptr;

private:
    void CollectSelection();

    QStringList m_files;
    QStringList m_descriptions;
    bool m_cancelled = true;
};
