#pragma once

class frmQDMain;

// Gives the import chooser its data sources that have windows here: Access
// databases, the QuickBooks lists, Excel workbooks, XML documents and the
// mail store's folders, and the Harborlyn System's lists read from its
// Access database. Called at the program's start.
void ConnectDataSourceImports(frmQDMain &window);
// The same registration, which needs no main window.
void registerDataSourceWindows();
