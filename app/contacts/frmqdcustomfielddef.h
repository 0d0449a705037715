#pragma once

#include "hbQDSupport/records/CustomPropertyQueries.h"
#include "common/ui/WizardFrame.h"

#include <QStringList>
#include <memory>

class DataArray;
class DataGrid;
class LinkLabel;
class QComboBox;
class QLineEdit;
class QListWidget;

// "Custom Field List": the two-page wizard in which the user creates,
// changes and deletes custom property definitions and their pick lists.
// Page 1 lists the properties ("New Custom Property" first) with the Sort
// Order and Delete links; page 2 edits the selected one. Finish saves the
// property and its choices in one transaction (CustomFieldDefinitions) and
// returns to page 1; the wizard stays open until Exit.
class frmqdcustomfielddef : public WizardFrame
{
    Q_OBJECT

public:
    explicit frmqdcustomfielddef(QWidget *parent = nullptr);
    ~frmqdcustomfielddef() override;

    // Fills page 1 and selects "New Custom Property".
    void LoadData();
    // 0 the property list, 1 the definition.
    int currentPage() const { return m_page; }

    QListWidget *List1 = nullptr;
    LinkLabel *lblSortOrder = nullptr;
    LinkLabel *lblDelete = nullptr;
    QLineEdit *txt = nullptr;
    QComboBox *cmbFieldType = nullptr;
    QComboBox *cmbListType = nullptr;
    DataGrid *TDBGrid1 = nullptr;

private:
    QWidget *buildListPage();
    QWidget *buildDefinitionPage();
    void ShowWizardStep();
    void LoadFieldDefinition();
    void nextCommand();
    void backCommand();
    void finishCommand();
    void deleteCommand();
    void sortOrderCommand();
    // The key of the selected page-1 entry; empty for "New Custom Property".
    QString selectedKey() const;

    int m_page = 0;
    CustomPropertyQueries::CustomProperty m_definition;
    std::shared_ptr<DataArray> m_choices;
};
