#pragma once

#include "app/lists/ListToolDialog.h"

#include <QStringList>

class QComboBox;
class QLabel;

// "Advanced List Operations": combines List 1 (and for AND, OR, XOR and NAND
// List 2) into the target list by the chosen operation; APPEND adds List 1,
// SUBTRACT removes it, COPY replaces the target by it. The lists are read
// once and the run is one transaction; the window repaints and shows its
// progress while it runs.
class frmAdvancedListOps : public ListToolDialog
{
    Q_OBJECT

public:
    explicit frmAdvancedListOps(QWidget *parent = nullptr);

    // Fills both list choices (an empty entry, "Master List", then every
    // campaign but the target) and the operations.
    void LoadData();

    QComboBox *cmbListName1 = nullptr;
    QComboBox *cmbListName2 = nullptr;
    QComboBox *cmbOperation = nullptr;
    QLabel *lblMsg = nullptr;

    // The description shown for an operation code.
    static QString operationDescription(int code);

private:
    void showOperation(int index);
    void process();
    QString listKey(const QComboBox *choice) const;

    QStringList m_listKeys; // by position in either list choice
};
