/* Replays what a program wrote to its terminal, step by step, in an emulated terminal
 * (libvterm) and prints the screen after each step: one line a row, each cell as its
 * character and, where it differs from the cell before it, its look in brackets
 * (background, reverse, underline, and for a cell that is not blank its foreground,
 * bold and blink), so that two programs that leave the same screens print the same.
 *
 * Usage: vterm_screens ROWS COLS STEP_FILE... */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <vterm.h>

static int ColourOf(const VTermColor* colour, int isBackground) {
  if (isBackground ? VTERM_COLOR_IS_DEFAULT_BG(colour) : VTERM_COLOR_IS_DEFAULT_FG(colour)) {
    return -1;
  }
  if (VTERM_COLOR_IS_INDEXED(colour)) {
    return colour->indexed.idx;
  }
  return 1000 + (colour->rgb.red << 16 | colour->rgb.green << 8 | colour->rgb.blue);
}

static void PutUtf8(unsigned ch) {
  if (ch < 0x80) {
    putchar(ch == 0 ? ' ' : (int)ch);
  } else if (ch < 0x800) {
    putchar(0xC0 | ch >> 6);
    putchar(0x80 | (ch & 0x3F));
  } else {
    putchar(0xE0 | ch >> 12);
    putchar(0x80 | (ch >> 6 & 0x3F));
    putchar(0x80 | (ch & 0x3F));
  }
}

static void PrintScreen(VTermScreen* screen, int rows, int cols) {
  for (int row = 0; row < rows; ++row) {
    char last[64] = "";
    for (int col = 0; col < cols; ++col) {
      VTermScreenCell cell;
      VTermPos pos = {row, col};
      vterm_screen_get_cell(screen, pos, &cell);
      unsigned ch = cell.chars[0];
      int blank = ch == 0 || ch == ' ';
      char look[64];
      snprintf(look, sizeof look, "[%d%s%s", ColourOf(&cell.bg, 1), cell.attrs.reverse ? "r" : "",
               cell.attrs.underline ? "u" : "");
      if (!blank) {
        snprintf(look + strlen(look), sizeof look - strlen(look), " %d%s%s",
                 ColourOf(&cell.fg, 0), cell.attrs.bold ? "b" : "", cell.attrs.blink ? "k" : "");
      }
      strcat(look, "]");
      if (strcmp(look, last) != 0) {
        fputs(look, stdout);
        strcpy(last, look);
      }
      PutUtf8(ch);
    }
    putchar('\n');
  }
}

int main(int argc, char** argv) {
  if (argc < 3) {
    fputs("usage: vterm_screens ROWS COLS STEP_FILE...\n", stderr);
    return 2;
  }
  int rows = atoi(argv[1]);
  int cols = atoi(argv[2]);
  VTerm* vt = vterm_new(rows, cols);
  vterm_set_utf8(vt, 1);
  VTermScreen* screen = vterm_obtain_screen(vt);
  vterm_screen_enable_altscreen(screen, 1);
  vterm_screen_reset(screen, 1);
  static char buffer[1 << 20];
  for (int i = 3; i < argc; ++i) {
    FILE* step = fopen(argv[i], "rb");
    if (step == NULL) {
      perror(argv[i]);
      return 1;
    }
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, step)) > 0) {
      vterm_input_write(vt, buffer, got);
    }
    fclose(step);
    printf("== step %d\n", i - 3);
    PrintScreen(screen, rows, cols);
  }
  vterm_free(vt);
  return 0;
}
