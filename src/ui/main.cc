// Start-up of the editor: for now the main window alone.
#include <forms.h>

namespace {

int OnMainWindowClose(FL_FORM *, void *)
{
    return FL_OK;  // let the toolkit end the program: nothing to save yet
}

}  // namespace

int main(int argc, char *argv[])
{
    fl_initialize(&argc, argv, "Tarvik", nullptr, 0);
    FL_FORM *form = fl_bgn_form(FL_NO_BOX, 660, 550);
    fl_add_box(FL_UP_BOX, 0, 0, 660, 550, "");
    fl_end_form();
    fl_set_form_atclose(form, OnMainWindowClose, nullptr);
    fl_show_form(form, FL_PLACE_CENTERFREE, FL_FULLBORDER, "Tarvik");
    fl_do_forms();
    return 0;
}
