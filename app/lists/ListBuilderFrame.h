#pragma once

#include "app/lists/ListToolDialog.h"

#include <QStringList>

class QComboBox;

// The three builders' frame: the source choice ("MasterList" first, then
// every campaign but the target, by name), the action (APPEND or REPLACE)
// and the build run, which asks the builder's question, reads the builder's
// source and adds each row that passes its test. A builder adds its own
// criteria rows and says what it reads.
class ListBuilderFrame : public ListToolDialog
{
    Q_OBJECT

public:
    // Fills the source and action choices and shows the target's name.
    void LoadData();

    QComboBox *cmbSource = nullptr;
    QComboBox *cmbAction = nullptr;

    // The key of the chosen source: MasterListKey or a campaign's RecID.
    QString sourceKey() const;

protected:
    ListBuilderFrame(const QString &windowName, QWidget *parent);

    // The builder's own check before the question; false stops the build
    // (having said why).
    virtual bool criteriaAccepted() { return true; }
    virtual QString confirmQuestion() const { return QStringLiteral("Confirm Running Process?"); }
    virtual ListBuildSource buildSource() const = 0;

private:
    void build();

    QStringList m_sourceKeys; // by the item data of cmbSource's entries
};
