// INI line writers.
#include "toolkit/base/ini_writer.h"

#include "toolkit/base/str.h"

SettingsFile *ini_create(const char *dir, const char *name) { return settings_file_create(dir, name); }

void ini_put_group(FILE *fp, const char *name) { fprintf(fp, "[%s]\n", name ? name : ""); }

void ini_put_group_number(FILE *fp, int n) { fprintf(fp, "[%d]\n", n); }

void ini_put_int(FILE *fp, const char *name, int value) { fprintf(fp, "%s=%d\n", name, value); }

void ini_put_number_int(FILE *fp, int n, int value) { fprintf(fp, "%d=%d\n", n, value); }

void ini_put_hex(FILE *fp, const char *name, uint32_t value) { fprintf(fp, "%s=%x\n", name, unsigned(value)); }

// The value is printed as unsigned, so an int of -1 passed here appears as "ffffffff", which
// ini_next_number_key with hex turns back into -1.
void ini_put_number_hex(FILE *fp, int n, uint32_t value) { fprintf(fp, "%d=%x\n", n, unsigned(value)); }

void ini_put_text(FILE *fp, const char *name, const char *text) { fprintf(fp, "%s=%s\n", name, text ? text : ""); }

void ini_put_str(FILE *fp, const char *name, const Str *text)
{
    fprintf(fp, "%s=%s\n", name, text ? text->c_str() : "");
}

void ini_put_str_array(FILE *fp, int first, const Str *array, int count)
{
    for (int i = 0; array && i < count; i++) {
        // The number comes from the index, so skipped elements leave gaps: first 10 with "a", ""
        // and "c" writes 10=a and 12=c. ini_get_str_array empties the element whose number is
        // missing.
        if (!str_is_empty(&array[i]))
            fprintf(fp, "%d=%s\n", first + i, array[i].c_str());
    }
}

void ini_put_number_list(FILE *fp, const char *name, const void *values, int count, int width, bool hex)
{
    fprintf(fp, "%s=", name);
    // Null values or another width still produce a complete "name=" line, which
    // ini_get_number_list reads as zero elements.
    bool validWidth = width == 1 || width == 2 || width == 4;
    for (int i = 0; values && validWidth && i < count; i++) {
        // Elements are read as unsigned whatever the caller's type, so a byte holding -1 is
        // written as 255, or ff with hex.
        unsigned v = width == 1   ? static_cast<const uint8_t *>(values)[i]
                     : width == 2 ? static_cast<const uint16_t *>(values)[i]
                                  : static_cast<const uint32_t *>(values)[i];
        fprintf(fp, hex ? "%s%x" : "%s%u", i ? "," : "", v);
    }
    fputc('\n', fp);
}
