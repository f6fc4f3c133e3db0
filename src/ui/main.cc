// Start-up of the editor: for now the main window alone.
#include <cstdlib>

#include <forms.h>

namespace {

// A close request on a form without a handler of its own is ignored; without this the
// toolkit would end the program from any window.
int IgnoreClose(FL_FORM *, void *) { return FL_IGNORE; }

// Closing the main window leaves the program. There is nothing to save yet, so it leaves at
// once; the toolkit itself would only hide the form and keep the process running.
int MainWindowClose(FL_FORM *form, void *)
{
    fl_hide_form(form);
    fl_finish();
    std::exit(0);
}

}  // namespace

int main(int argc, char *argv[])
{
    fl_initialize(&argc, argv, "Tarvik", nullptr, 0);
    FL_FORM *form = fl_bgn_form(FL_NO_BOX, 660, 550);
    fl_add_box(FL_UP_BOX, 0, 0, 660, 550, "");
    fl_end_form();
    fl_set_atclose(IgnoreClose, nullptr);
    fl_set_form_atclose(form, MainWindowClose, nullptr);
    fl_show_form(form, FL_PLACE_CENTERFREE, FL_FULLBORDER, "Tarvik");
    fl_do_forms();
    return 0;
}
