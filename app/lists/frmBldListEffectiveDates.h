#pragma once

#include "app/lists/ListBuilderFrame.h"

class QDateEdit;

// "Add Members Using Effective Dates": adds to the target list the contacts
// of the source list dated within the days Begin to End (both included):
// by the day they were added for the master list, else by the effective
// date of their membership in the source list.
class frmBldListEffectiveDates : public ListBuilderFrame
{
    Q_OBJECT

public:
    explicit frmBldListEffectiveDates(QWidget *parent = nullptr);

    QDateEdit *DTPicker1 = nullptr; // Begin
    QDateEdit *DTPicker2 = nullptr; // End

protected:
    ListBuildSource buildSource() const override;
};
