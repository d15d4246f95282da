// The help texts of gwview.
#include "gwview/help.h"

namespace gwview {

namespace {

// Holds the texts that --help prints and picks one by verb. Each text is a raw string literal with
// static storage, so the view help_text hands out stays valid for the whole run and nothing is
// copied or freed. gwview_main writes the view as it stands with write_out, so the line break
// before each closing delimiter is what ends the last line on the console. parse_options does the
// real checking of verbs and options; these texts only describe it, so a change to its rules has
// to be repeated here by hand.
constexpr std::string_view kProgram = R"(Usage: gwview VERB ARGUMENTS... [OPTIONS]

Pictures and exports of what the toolkit writes: partrack's endpoint, pathline
and time-series files (full, compact or binary form, recognised from the
file), drawn on the grid of the flow model's discretization file, and
flowlog's results table.

Verbs:
  plan DIS FILE -o OUT        plan view of the grid and the particles
  section DIS FILE (--row I | --column J) -o OUT
                              vertical section with the paths projected on it
  flowlog RESULTS -o OUT      flow against depth for each stored time
  export vtk DIS FILE -o OUT.vtp   particles as VTK XML PolyData
  export vtk DIS -o OUT.vtu        the grid as VTK XML hexahedra
  export csv DIS FILE -o OUT.csv   one row per point or endpoint

Pictures are PNG, SVG or PDF, as the output file's extension says. The three
forms of one run draw the same picture: a binary file's values are drawn to
the six digits the text forms hold; exports keep them whole.
Outputs appear only when complete: an error leaves no partial file.

  gwview --help          this text
  gwview VERB --help     the help of one verb
  gwview --version       the version

Exit status: 0 done, 1 an input file could not be used (the message says
why), 2 a command-line error.
)";

// The option list mirrors the names parse_options allows for Verb::Plan; --layer is accepted for
// this verb alone. The parser also takes --colour as a second spelling of --color. A --width must
// lie from 200 to 10000, so 150 ends in a usage error. The text may hold quotes and line breaks
// freely, but a closing parenthesis followed directly by a double quote would end the literal
// early.
constexpr std::string_view kPlan = R"(Usage: gwview plan DIS FILE -o OUT.png|OUT.svg|OUT.pdf [OPTIONS]

Plan view in model coordinates: grid lines, inactive (grey) and constant-head
(light blue) cells when the main data file is given, the particles of FILE
(pathlines, endpoints or time-series points), start markers (open circles)
and end markers (filled circles) coloured by termination category, a legend,
axes and a scale bar. The first row of the grid is at the top.

FILE is an endpoint, pathline or time-series file of partrack in any form.
Pathline ends take their termination category from --endpoints; without
it they are drawn as "termination not known".

Options:
  --layer K          only what lies in layer K (shading of that layer);
                     default all layers (a cell column is shaded inactive
                     when inactive in every layer, constant head when so in
                     any layer)
  --color MODE       time (default): classes of tracking time;
                     particle: ten colours by particle number (record number
                     for endpoints); zone: zone of the cell (needs --main for
                     pathlines and time series); code: termination category
  --scale linear|log time classes of nice linear steps (default) or decades
  --main MAIN        partrack's main data file, for IBOUND and zones
  --endpoints EP     endpoint file of the same run (termination categories of
                     the pathlines)
  --kind endpoint|pathline|time-series
                     the kind of FILE, when it cannot be told from the file
  --width W          page width in pixels (PNG) or points (default 900)
  -o, --output OUT   the picture to write
)";

// Shared options are not explained again but referred to plan, so rewording them in kPlan changes
// what this text means too. The parser insists on exactly one of --row and --column, each at least
// 1, and takes --vexag from 0.001 to 1e6.
constexpr std::string_view kSection = R"(Usage: gwview section DIS FILE (--row I | --column J) -o OUT [OPTIONS]

Vertical section along row I (x across the page) or column J (y across the
page) with the layer boundaries, confining beds (tan), inactive and
constant-head cells of that row or column (with --main), and every path of
FILE projected onto the section plane. Elevations are exaggerated so that
the section is about half as high as wide; the legend gives the factor.

Options: --row I, --column J, --vexag F (vertical exaggeration), and --color,
--scale, --main, --endpoints, --kind, --width, -o as for plan.
)";

// Flowlog has its own option set: the discretization file comes through --dis here, where the
// other verbs take it as their first file, and --main and --kind are refused. The parser accepts a
// --top from -1e9 to 1e9, so a depth may be negative.
constexpr std::string_view kFlowlog = R"(Usage: gwview flowlog RESULTS -o OUT [OPTIONS]

Flow against depth from flowlog's results file: one curve for each stored
"FLOW RIGHT FACE" record (labelled with its total time when the budget file
was compact, else with its number), the cumulative flow at the top of each
row. Depth grows downwards.

Options:
  --dis DIS          the model's discretization file: depths of the row tops
                     from the row widths (DELC); without it rows are numbered
  --top DEPTH        depth of the top of the model (default 0)
  --measured FILE    flowlog's measured-flow file: its depth and flow pairs
                     are drawn as points
  --simulated FILE   flowlog's simulated-flow file: the simulated flows at the
                     measured depths are drawn as crosses
  --width W, -o OUT  as for plan
)";

constexpr std::string_view kExport = R"(Usage: gwview export vtk DIS FILE -o OUT.vtp [OPTIONS]
       gwview export vtk DIS -o OUT.vtu [--main MAIN]
       gwview export csv DIS FILE -o OUT.csv [OPTIONS]

vtk, with FILE: VTK XML PolyData. Pathlines become one polyline per particle
(particles in ascending order, points in file order) with the point data
particle, time (tracking time, without the sign that marks a time point),
time_point (1 where the file's time was negative), layer, column, row,
local_z and time_step. Endpoints and time-series records become vertices
carrying every field of their records. Points are the file's x, y and z
(endpoints: z from the local z over the cell's full thickness).

vtk, without FILE: the grid as an unstructured grid of hexahedra, one per
cell and one per confining-bed cell, with the cell data layer, column, row,
confining_bed, and (with --main) ibound and zone.

csv: one header row, then one row per point or endpoint in file order,
with the record's fields as plain decimal numbers (the shortest that read
back as the same single-precision value) and the cell as column, row,
layer and node whichever of them the form holds.

Options: --main MAIN, --kind KIND, -o OUT.
)";

}  // namespace

// Compares the whole word, case included, so "Plan" finds nothing. A new verb needs a line here as
// well as in parse_options, or asking for its help ends in a usage error.
std::string_view help_text(std::string_view verb) {
  if (verb.empty()) return kProgram;
  if (verb == "plan") return kPlan;
  if (verb == "section") return kSection;
  if (verb == "flowlog") return kFlowlog;
  if (verb == "export") return kExport;
  // The empty view is the signal for an unknown verb: gwview_main tests for it and reports a usage
  // error. For that reason no real help text may be empty.
  return {};
}

}  // namespace gwview
