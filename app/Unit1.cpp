/*
 * Builds the main window, wires its controls to their handlers and tears it down again. The
 * constructor lays out the controls, connects the signals, creates the components and then runs
 * FormCreate, which loads the settings; the destructor runs FormDestroy while the controls still
 * exist, then frees controls and components. FindFile1 is shared state: handlers set its folder,
 * mask and subfolder switch, and the list it collects feeds the search. ShowPage and ShowFileCount
 * serve the handlers that move the wizard on.
 */
#include "app/Unit1.h"

#include <QCloseEvent>
#include <QMenu>
#include <QTabBar>
#include <initializer_list>
#include <memory>

#include "app/viewAbout.h"
#include "core/FindFile.h"
#include "platform/ui/Application.h"
#include "platform/ui/Guard.h"
#include "platform/ui/LabelFit.h"
#include "platform/ui/LifecycleTrace.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/OneInstance.h"
#include "platform/ui/Placement.h"
#include "platform/ui/SingleLine.h"
#include "platform/ui/TrayIcon.h"

namespace {

// The collector's stored folder: absent on a user's machine, so its own folder stays.
constexpr const char* StoredCollectorPath = "/opt/brelmont/tarnwick/samples/";

// Connects a signal to a handler that runs through the guard.
template <class Sender, class Signal>
void Bind(Sender* sender, Signal signal, TForm1* form, void (TForm1::*handler)()) {
  // With form as the context object, Qt drops the connection when the form is destroyed. The
  // lambda takes no arguments, so a signal's own, such as the bool of toggled, is discarded and
  // handlers read the control instead.
  QObject::connect(sender, signal, form, [form, handler] { Guarded([&] { (form->*handler)(); }); });
}

// The stored tab order, laid from the page control's tabs. Qt 6.4 cuts the pages' controls
// out of the window's focus chain when the order starts at the tab widget itself, whose pages
// are its descendants, so Tab could never leave the tabs.
void LayTabOrder(Ui::TForm1& ui) {
  QWidget* previous = ui.PageControl1->findChild<QTabBar*>(QString(), Qt::FindDirectChildrenOnly);
  for (QWidget* next : std::initializer_list<QWidget*>{
           ui.btnOpenFolder, ui.CheckBox1, ui.Edit3, ui.Button2, ui.TextFileList, ui.Button1,
           ui.Edit1, ui.CSensitive1, ui.PMatch1, ui.Edit2, ui.CSensitive2, ui.PMatch2,
           ui.HitList}) {
    // Without a tab bar the first link is skipped and the chain starts at btnOpenFolder.
    if (previous != nullptr) QWidget::setTabOrder(previous, next);
    previous = next;
  }
}

}  // namespace

TForm1::TForm1() {
  ui.setupUi(this);
  LayTabOrder(ui);
  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
  PopupMenu1->addAction(ui.RestoreMainForm1);
  PopupMenu1->addSeparator()->setObjectName(QStringLiteral("N1"));
  PopupMenu1->addAction(ui.Exit1);
  for (QLineEdit* edit : {ui.Edit1, ui.Edit2, ui.Edit3}) HoldOneLine(*edit);
  for (QLabel* label :
       {ui.Label17, ui.Label7, ui.Label1, ui.Label9, ui.Label20, ui.Label21, ui.Label24}) {
    FitLabelToText(*label);
  }
  FitLabelBefore(*ui.Label16, *ui.Edit3);
  ConnectHandlers();
  CreateComponents();
  components_.LoadComponents();
  // Must follow CreateComponents: FormCreate sets up FindFile1, and its setChecked on CheckBox1
  // can fire CheckBox1Click, which uses FindFile1 too.
  Guarded([this] { FormCreate(); });
  TraceStep("FormCreate done");
}

TForm1::~TForm1() {
  hide();
  TraceStep("main window hidden");
  // Reads the edits and check boxes to save them, so it has to run before the central widget is
  // taken out and freed.
  Guarded([this] { FormDestroy(); });
  TraceStep("FormDestroy done");
  std::unique_ptr<QWidget> controls(takeCentralWidget());
  controls.reset();
  // The tray icon was given PopupMenu1, a child of this window, so the components go here, before
  // the base class frees the menu.
  components_.DestroyComponents();
}

void TForm1::CreateComponents() {
  acTrayIcon1 = &components_.CreateComponent<TacTrayIcon>(*this, *PopupMenu1, *ui.RestoreMainForm1,
                                                          windowIcon(), QStringLiteral("Tarnwick"));
  abfOneInstance1 = &components_.CreateComponent<TabfOneInstance>("tarnwick");
  FindFile1 = &components_.CreateComponent<TFindFile>();
  // Starting values only: Button2Click sets mask and folder anew before each collection.
  FindFile1->SetFileAttr({});
  FindFile1->SetInSubFolders(true);
  FindFile1->SetPath(StoredCollectorPath);
  FindFile1->SetFileMask("*.txt");
}

void TForm1::ConnectHandlers() {
  Bind(ui.btnOpenFolder, &QPushButton::clicked, this, &TForm1::btnOpenFolderClick);
  Bind(ui.CheckBox1, &QCheckBox::toggled, this, &TForm1::CheckBox1Click);
  Bind(ui.Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
  Bind(ui.Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
  Bind(ui.HitList, &TListBox::Click, this, &TForm1::HitListClick);
  Bind(ui.HitList, &TListBox::DblClick, this, &TForm1::HitListDblClick);
  Bind(ui.TextFileList, &TListBox::DblClick, this, &TForm1::TextFileListDblClick);
  Bind(ui.FileExitItem, &QAction::triggered, this, &TForm1::FileExitItemClick);
  Bind(ui.HelpAboutItem, &QAction::triggered, this, &TForm1::HelpAboutItemClick);
  Bind(ui.VisitBrelmontWebsite1, &QAction::triggered, this, &TForm1::VisitBrelmontWebsite1Click);
  Bind(ui.RestoreMainForm1, &QAction::triggered, this, &TForm1::RestoreMainForm1Click);
  Bind(ui.Exit1, &QAction::triggered, this, &TForm1::Exit1Click);
}

void TForm1::closeEvent(QCloseEvent* event) {
  // The settings are not saved at this point but later, when the destructor runs.
  Application().Terminate();
  event->accept();
}

void TForm1::ShowPage(QWidget* page) {
  QWidget* left = ui.PageControl1->currentWidget();
  // Asked before the switch, because hiding the old page takes the focus from its controls. For
  // example, with Button2 focused on TabSheet1, a move to TabSheet4 puts the focus on
  // TextFileList; a focus outside the old page is not moved here.
  const bool focusLeaves = left != nullptr && left->isAncestorOf(QApplication::focusWidget());
  ui.PageControl1->setCurrentWidget(page);
  if (!focusLeaves) return;
  QWidget* first = page == ui.TabSheet1   ? static_cast<QWidget*>(ui.btnOpenFolder)
                   : page == ui.TabSheet4 ? static_cast<QWidget*>(ui.TextFileList)
                   : page == ui.TabSheet2 ? static_cast<QWidget*>(ui.Button1)
                                          : static_cast<QWidget*>(ui.HitList);
  first->setFocus();
}

void TForm1::ShowFileCount() {
  ui.Label7->setText(
      QStringLiteral("Number Of Files In Directory: %1").arg(ui.TextFileList->Count()));
  FitLabelToText(*ui.Label7);
}

bool TForm1::AskYes(std::string_view question) {
  return MessageBox(this, question, "Information", MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void FocusEdit(QLineEdit& edit) {
  edit.setFocus();
  edit.selectAll();
}
