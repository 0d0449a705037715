#pragma once

#include "app/lists/ListBuilderFrame.h"

#include <QList>

class QLabel;
class QLineEdit;

// "Add Members Using Address Info": adds to the target list the contacts of
// the source list whose address fields begin with the texts typed and,
// with a "Dot Com:" value, whose e-mail address lies in that domain.
class frmBldListAddressInfo : public ListBuilderFrame
{
    Q_OBJECT

public:
    explicit frmBldListAddressInfo(QWidget *parent = nullptr);

    // The eight criteria boxes (txt_0 .. txt_7) in ListBuildSources::AddressBox order.
    QList<QLineEdit *> txt;
    QList<QLabel *> lbl;

protected:
    bool criteriaAccepted() override;
    ListBuildSource buildSource() const override;

private:
    QStringList boxValues() const;
};
