/*
 * Runs the modal folder dialog and turns its outcome into a path text. The dialog shows a
 * TFolderModel in a tree, takes the path of the current item when it is accepted and keeps it
 * until the caller fetches it after exec(). A replaceable function, shared by the whole process,
 * can answer in the dialog's place.
 */
#include "platform/ui/FolderChooser.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QTreeView>
#include <QVBoxLayout>

#include "platform/runtime/Paths.h"
#include "platform/ui/Application.h"
#include "platform/ui/FolderModel.h"
#include "platform/ui/LocalText.h"
#include "platform/ui/MessageBox.h"

namespace {

constexpr std::string_view LineBreakNotice =
    "A folder whose path holds a line break cannot be kept as the start folder.  Please choose "
    "another folder.";

// A static inside the function is built on first use, so it can be set or asked at any point of
// start-up.
std::function<std::string(std::string_view)>& Answerer() {
  static std::function<std::string(std::string_view)> answerer;
  return answerer;
}

// The chooser: the folder tree with OK and Cancel.
class TFolderChooser : public QDialog {
 public:
  TFolderChooser(QWidget* owner, const QString& title) : QDialog(owner) {
    setWindowTitle(title);
    resize(400, 450);
    auto* tree = new QTreeView(this);
    tree->setHeaderHidden(true);
    tree->setUniformRowHeights(true);
    // The tree is the model's parent and so destroys it; the dialog in turn destroys the tree.
    auto* model = new TFolderModel(tree);
    tree->setModel(model);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tree);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &TFolderChooser::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TFolderChooser::reject);
    const QModelIndex root = model->index(0, 0);
    tree->setCurrentIndex(root);
    tree->expand(root);
    tree->setFocus();
    tree_ = tree;
  }

  // The chosen folder's path; only after the chooser was accepted.
  [[nodiscard]] const std::string& Chosen() const { return chosen_; }

  // Overrides the dialog's own accept(), so that OK cannot close it before the path has been
  // checked. Returning without calling QDialog::accept() leaves the dialog open and chosen_
  // unchanged.
  void accept() override {
    const QModelIndex current = tree_->currentIndex();
    if (!current.isValid()) return;
    std::string path = current.data(TFolderModel::PathRole).toByteArray().toStdString();
    if (path.find_first_of("\r\n") != std::string::npos) {
      MessageBox(this, LineBreakNotice, Application().Title(), MB_NOTICE);
      return;
    }
    chosen_ = std::move(path);
    QDialog::accept();
  }

 private:
  QTreeView* tree_ = nullptr;
  std::string chosen_;
};

}  // namespace

std::string BrowseForFolder(QWidget* owner, std::string_view title, int) {
  // The answerer's text is returned exactly as given; no trailing "/" is added to it here.
  if (Answerer()) return Answerer()(title);
  TFolderChooser chooser(owner, FromLocal(title));
  if (chooser.exec() != QDialog::Accepted) return {};
  return IncludeTrailingPathDelimiter(chooser.Chosen());
}

void SetFolderChooserAnswerer(std::function<std::string(std::string_view)> answerer) {
  Answerer() = std::move(answerer);
}
