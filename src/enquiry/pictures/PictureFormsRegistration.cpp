/*
 * Registers three contract providers. Each builds its form on the stack, copies the input into the
 * form's public fields, runs it modally and turns the outcome into the contract's result. A
 * non-empty caption replaces the form's own title. The gallery gives a result once it has run,
 * however it was closed; the upload and the detail give nullopt unless their dialog returned 1.
 */
#include "enquiry/pictures/PictureFormsRegistration.h"

#include "enquiry/pictures/uImageDetail.h"
#include "enquiry/pictures/uImageManage.h"
#include "enquiry/pictures/uLoadImage.h"
#include "forms/FormRegistry.h"
#include "forms/contracts/Pictures.h"
#include "platform/widgets/UiServices.h"
#include "remote/AppContext.h"

#include <QPointer>

void registerPictureForms(forms::FormRegistry& registry)
{
    using contracts::PictureDetail;
    using contracts::PictureGallery;
    using contracts::PictureUpload;

    registry.contracts.provide<PictureGallery>(
        [](AppContext& context, QWidget* parent, const PictureGallery::Input& in) -> std::optional<PictureGallery::Result> {
            TFrmImageManage form(context, parent);
            if (!in.caption.isEmpty())
                form.setWindowTitle(in.caption);
            form.DocID = in.DocID;
            form.ImageGroup = in.ImageGroup;
            form.DocID2 = in.DocID2;
            form.ImgGrp2 = in.ImgGrp2;
            // If the form is destroyed during refresh, it is not run and no result is given.
            QPointer<TFrmImageManage> alive(&form);
            form.refresh();
            if (!alive)
                return std::nullopt;
            // The dialog's return value is not used; the result reports only whether something was
            // appended.
            context.services().execDialog(&form);
            return PictureGallery::Result{form.HasAppend};
        });

    registry.contracts.provide<PictureUpload>(
        [](AppContext& context, QWidget* parent, const PictureUpload::Input& in) -> std::optional<PictureUpload::Result> {
            TFrmLoadImage form(context, parent);
            if (!in.caption.isEmpty())
                form.setWindowTitle(in.caption);
            form.LDocID = in.LDocID;
            form.LFilGrpID = in.LFilGrpID;
            if (context.services().execDialog(&form) != 1)
                return std::nullopt;
            // The upload's result carries only the fixed 1; the stored file reaches the caller in
            // no other way through this contract.
            return PictureUpload::Result{1};
        });

    registry.contracts.provide<PictureDetail>(
        [](AppContext& context, QWidget* parent, const PictureDetail::Input& in) -> std::optional<PictureDetail::Result> {
            TFrmImageDetail form(context, parent);
            if (!in.caption.isEmpty())
                form.setWindowTitle(in.caption);
            form.loadPictureFile(in.path);
            form.imageID = in.FileID;
            form.setDetails(in.company, in.creator, in.date, in.name, in.size, in.remark);
            form.setRemarkEditable(in.editable);
            if (context.services().execDialog(&form) != 1)
                return std::nullopt;
            // The remark is returned as the form ended with it, whether or not it was editable.
            return PictureDetail::Result{true, form.remark()};
        });
}
