#pragma once

class frmQDMain;

// Gives the import chooser its data sources that have windows here: the
// QuickBooks lists, Excel workbooks and XML documents. Called at the
// program's start.
void ConnectDataSourceImports(frmQDMain &window);
