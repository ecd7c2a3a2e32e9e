#include "app/cli/EstimateJson.h"

#include <cstdint>

#include "app/cli/JsonWriter.h"

namespace kandilor {

namespace {

const char* PlanCutName(TPlanCut Cut) {
    switch (Cut) {
    case TPlanCut::None:
        return "none";
    case TPlanCut::Rows:
        return "rows";
    case TPlanCut::InsideRows:
        return "insideRows";
    case TPlanCut::Lengths:
        return "lengths";
    }
    return "none";
}

const char* ModeName(TLedMode Mode) {
    switch (Mode) {
    case lmModule:
        return "module";
    case lmStrip:
        return "strip";
    case lmPath:
        return "path";
    }
    return "module";
}

// A letter, shape, supply or part of the drawing by its number, counted
// from 1 as the table and the notes count them.
void WriteOrdinal(TJsonWriter& J, std::size_t Index) {
    J.Integer(static_cast<std::int64_t>(Index + 1));
}

// Key: [...], each item written by WriteItem.
template <class TItems, class TWriteItem>
void WriteList(TJsonWriter& J, std::string_view Key, const TItems& Items, TWriteItem WriteItem) {
    J.Key(Key);
    J.BeginArray();
    for (const auto& item : Items)
        WriteItem(item);
    J.EndArray();
}

// Key: [{...}], each object's fields written by WriteFields.
template <class TItems, class TWriteFields>
void WriteObjects(TJsonWriter& J, std::string_view Key, const TItems& Items,
                  TWriteFields WriteFields) {
    WriteList(J, Key, Items, [&](const auto& Item) {
        J.BeginObject();
        WriteFields(Item);
        J.EndObject();
    });
}

// Key: [{"number": 1, ...}], the objects numbered in their order, as the
// letters and the supplies are.
template <class TItem, class TWriteFields>
void WriteNumberedObjects(TJsonWriter& J, std::string_view Key, const std::vector<TItem>& Items,
                          TWriteFields WriteFields) {
    J.Key(Key);
    J.BeginArray();
    for (std::size_t i = 0; i < Items.size(); ++i) {
        J.BeginObject();
        J.Key("number");
        WriteOrdinal(J, i);
        WriteFields(Items[i]);
        J.EndObject();
    }
    J.EndArray();
}

// What a layout, a letter or a load on a supply takes: modules in module
// mode, metres in the others; both are always written.
void WriteAmount(TJsonWriter& J, std::int64_t Modules, double Meters) {
    J.Key("modules");
    J.Integer(Modules);
    J.Key("meters");
    J.Number(Meters);
}

void WriteBounds(TJsonWriter& J, const TBoundsMm& B) {
    J.BeginArray();
    J.Number(B.Left);
    J.Number(B.Bottom);
    J.Number(B.Right);
    J.Number(B.Top);
    J.EndArray();
}

void WriteLayout(TJsonWriter& J, const TLedLayout& Layout) {
    J.Key("layout");
    J.BeginObject();
    WriteAmount(J, Layout.Modules, Layout.Meters);
    J.Key("skippedOpenPaths");
    J.Integer(Layout.SkippedOpenPaths);
    WriteList(J, "runs", Layout.Runs, [&](const TLedRun& Run) {
        J.BeginArray();
        J.Number(Run.Left);
        J.Number(Run.Right);
        J.Number(Run.Y);
        J.Integer(Run.ModuleCount);
        J.EndArray();
    });
    J.EndObject();
}

// The letters in the layout's order, numbered as the table numbers them.
void WriteLetters(TJsonWriter& J, const TEstimate& E) {
    WriteNumberedObjects(J, "letters", E.Letters, [&](const TLedLetter& Letter) {
        J.Key("shape");
        WriteOrdinal(J, Letter.Shape);
        J.Key("contour");
        J.Integer(static_cast<std::int64_t>(Letter.Contour));
        J.Key("bounds");
        WriteBounds(J, Letter.Bounds);
        J.Key("firstRun");
        J.Integer(static_cast<std::int64_t>(Letter.FirstRun));
        J.Key("runCount");
        J.Integer(static_cast<std::int64_t>(Letter.RunCount));
        WriteAmount(J, Letter.Modules, Letter.Meters);
        if (E.HasConsumption) {
            J.Key("watts");
            J.Number(E.Mode == lmModule ? static_cast<double>(Letter.Modules) * E.Consumption
                                        : Letter.Meters * E.Consumption);
        }
    });
}

void WriteSupplyPlan(TJsonWriter& J, const TEstimate& E, const std::vector<double>& Ratings,
                     std::string_view Separator) {
    if (!E.Plan) {
        if (!E.PlanMessage.empty()) {
            J.Key("supplyPlanMessage");
            J.String(E.PlanMessage);
        }
        return;
    }
    const TSupplyPlan& plan = *E.Plan;
    J.Key("supplyPlan");
    J.BeginObject();
    J.Key("method");
    J.String(plan.Method == TPlanMethod::Exact ? "exact" : "heuristic");
    // Whether a letter went onto more than one supply, and where it was
    // cut: between rows (the search chose which rows go together), also
    // inside a row too heavy alone, or a path into equal lengths (both
    // fixed before the search, which "exact" then takes as given).
    J.Key("lettersSplit");
    J.Boolean(LettersCut(plan));
    J.Key("cut");
    J.String(PlanCutName(plan.Cut));
    J.Key("voltage");
    J.Number(E.Voltage);
    J.Key("reserve");
    J.Number(E.Reserve);
    WriteList(J, "ratings", Ratings, [&](double Rating) { J.Number(Rating); });
    J.Key("summary");
    J.String(PlanSummary(plan, Separator));
    J.Key("totalRating");
    J.Number(plan.TotalRating);
    WriteNumberedObjects(J, "supplies", plan.Supplies, [&](const TPlanSupply& Supply) {
        J.Key("rating");
        J.Number(Supply.Rating);
        J.Key("load");
        J.Number(Supply.Load);
        WriteObjects(J, "loads", Supply.Items, [&](std::size_t I) {
            const TPlanItem& item = plan.Items[I];
            J.Key("letter");
            WriteOrdinal(J, item.Letter);
            J.Key("part");
            J.Integer(item.Part);
            J.Key("parts");
            J.Integer(item.Parts);
            WriteAmount(J, item.Modules, item.Meters);
            J.Key("load");
            J.Number(item.Load);
        });
    });
    J.EndObject();
}

// What the drawing holds that the count includes anyway, numbered as the
// letters are; the same findings the notes put in words.
void WriteFindings(TJsonWriter& J, const TLetterFindings& F) {
    J.Key("findings");
    J.BeginObject();
    WriteObjects(J, "copies", F.Copies, [&](const TStackedCopy& Copy) {
        J.Key("copy");
        WriteOrdinal(J, Copy.Copy);
        J.Key("original");
        WriteOrdinal(J, Copy.Original);
        J.Key("counter");
        J.Boolean(Copy.Counter);
    });
    WriteList(J, "overlaps", F.Overlaps, [&](const TLetterOverlap& Overlap) {
        J.BeginArray();
        WriteOrdinal(J, Overlap.First);
        WriteOrdinal(J, Overlap.Second);
        J.EndArray();
    });
    WriteObjects(J, "nested", F.Nested, [&](const TNestedLetter& Nested) {
        J.Key("inner");
        WriteOrdinal(J, Nested.Inner);
        J.Key("outer");
        WriteOrdinal(J, Nested.Outer);
    });
    WriteList(J, "hairlines", F.Hairlines, [&](std::size_t Letter) { WriteOrdinal(J, Letter); });
    J.Key("incomplete");
    J.Boolean(F.Incomplete);
    J.EndObject();
}

// Where in the drawing file something was found.
void WritePlace(TJsonWriter& J, const std::string& Element, const std::string& Id,
                std::size_t Line) {
    J.Key("element");
    J.String(Element);
    J.Key("id");
    J.String(Id);
    J.Key("line");
    J.Integer(static_cast<std::int64_t>(Line));
}

// The drawing as it was read: what the import measured otherwise or left
// out, and every shape's contours in millimetres.
void WriteDrawing(TJsonWriter& J, const TCorelSelection& Selection, const TDrawingFile& File) {
    J.Key("drawing");
    J.BeginObject();
    J.Key("documentName");
    J.String(Selection.DocumentName);
    J.Key("skippedShapes");
    J.Integer(Selection.SkippedShapes);
    WriteObjects(J, "fontSubstitutions", File.Import.Fonts, [&](const TFontSubstitution& Font) {
        J.Key("requested");
        J.String(Font.Requested);
        J.Key("used");
        J.String(Font.Used);
        WritePlace(J, Font.Element, Font.Id, Font.Line);
        // Only a font of the same widths carries it: the entry of a font
        // that is lost reads as it always has.
        if (Font.MetricCompatible) {
            J.Key("metricCompatible");
            J.Boolean(true);
        }
    });
    WriteObjects(J, "ignoredFeatures", File.Import.Ignored, [&](const TIgnoredFeature& Feature) {
        J.Key("feature");
        J.String(Feature.Feature);
        WritePlace(J, Feature.Element, Feature.Id, Feature.Line);
    });
    WriteObjects(J, "skippedElements", File.SkippedParts, [&](const TSkippedPart& Part) {
        WritePlace(J, Part.Element, Part.Id, Part.Line);
        J.Key("reason");
        J.String(Part.Reason);
        J.Key("counted");
        J.Boolean(Part.Counted);
    });
    WriteList(J, "shapes", Selection.Drawing, [&](const TShape& Shape) {
        J.BeginArray();
        for (const TContour& contour : Shape) {
            J.BeginObject();
            J.Key("closed");
            J.Boolean(contour.Closed);
            J.Key("lengthMm");
            J.Number(contour.LengthMm);
            J.Key("bounds");
            WriteBounds(J, contour.Bounds);
            WriteList(J, "points", contour.Points, [&](const TPointMm& P) {
                J.BeginArray();
                J.Number(P.X);
                J.Number(P.Y);
                J.EndArray();
            });
            J.EndObject();
        }
        J.EndArray();
    });
    J.EndObject();
}

} // namespace

std::string EstimateJson(const TRecalcResult& Result, TLedMode Mode,
                         const TCorelSelection& Selection, const TDrawingFile& File,
                         const TEstimate& Estimate, const std::vector<double>& Ratings,
                         std::string_view Separator) {
    TJsonWriter j;
    j.BeginObject();
    j.Key("previewTitle");
    j.String(Result.PreviewTitle);
    j.Key("selection");
    j.String(Result.SelectionText);
    j.Key("quantity");
    j.String(Result.QuantityText);
    j.Key("status");
    j.String(Result.StatusText);
    j.Key("power");
    j.String(Result.PowerText);
    WriteList(j, "notes", Estimate.Notes, [&](const std::string& Note) { j.String(Note); });
    j.Key("hasLayout");
    j.Boolean(Result.HasLayout);
    j.Key("mode");
    j.String(ModeName(Mode));
    WriteLayout(j, Result.Layout);
    WriteLetters(j, Estimate);
    WriteFindings(j, Result.Findings);
    WriteSupplyPlan(j, Estimate, Ratings, Separator);
    WriteDrawing(j, Selection, File);
    j.EndObject();
    return j.Text();
}

} // namespace kandilor
