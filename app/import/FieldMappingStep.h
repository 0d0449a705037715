#pragma once

#include "app/import/FieldMapping.h"

#include <QList>
#include <QStringList>
#include <QWidget>
#include <memory>

class DataArray;
class DataGrid;
class GridDropDown;
class QCheckBox;

// The mapping step of every mapping window (the delimited-file wizards, the
// spreadsheet, XML and database imports): the grid of the sixteen targets
// (TDBGrid1, FieldMap) whose second column drops down the source fields
// (TDBDropDown1, SourceFieldList: a blank first row that clears a mapping,
// then each source's name and sample), and, where the source may start
// with a row of names, the box "First Row Contains Field Names" (chkfcfn,
// ticked at first). Picking a source puts its name into the cell; the
// window turns the names into positions when it reads (FieldMapping).
class FieldMappingStep : public QWidget
{
    Q_OBJECT

public:
    struct Captions
    {
        QString target = QStringLiteral("Target");
        QString source = QStringLiteral("Your Field");
        QStringList dropDown = {QStringLiteral("Field#"), QStringLiteral("Sample Data")};
    };

    FieldMappingStep(const Captions &captions, bool fieldNamesBox, QWidget *parent = nullptr);
    ~FieldMappingStep() override;

    // Offers these sources and leaves every target unmapped.
    void setSourceFields(const QList<SourceField> &fields);
    // Offers these sources and keeps the mapping as it stands.
    void offerSourceFields(const QList<SourceField> &fields);
    // A fresh FieldMap: the sixteen targets, none mapped.
    void FillTargetFieldList();

    // Ends an edit in progress and gives the mapping as the grid holds it.
    FieldMapping mapping();
    // The check before a read: false, having said so in an error box, when
    // EMAIL has no source.
    bool requireEmail();
    // Whether the source's first row holds names (never, without the box).
    bool firstRowHoldsNames() const;

    const std::shared_ptr<DataArray> &sourceFieldList() const { return m_sourceFieldList; }
    const std::shared_ptr<DataArray> &fieldMap() const { return m_fieldMap; }

    DataGrid *TDBGrid1 = nullptr;
    GridDropDown *TDBDropDown1 = nullptr;
    QCheckBox *chkfcfn = nullptr;

private:
    std::shared_ptr<DataArray> m_sourceFieldList;
    std::shared_ptr<DataArray> m_fieldMap;
};
