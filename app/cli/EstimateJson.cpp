#include "app/cli/EstimateJson.h"

#include <cstdint>

#include "app/cli/JsonWriter.h"

namespace kandilor {

namespace {

const char* PlanCutName(TPlanCut cut) {
    switch (cut) {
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

const char* ModeName(TLedMode mode) {
    switch (mode) {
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
void WriteOrdinal(TJsonWriter& j, std::size_t Index) {
    j.Integer(static_cast<std::int64_t>(Index + 1));
}

// Key: [...], each item written by WriteItem.
template <class TItems, class TWriteItem>
void WriteList(TJsonWriter& j, std::string_view Key, const TItems& Items, TWriteItem WriteItem) {
    j.Key(Key);
    j.BeginArray();
    for (const auto& item : Items)
        WriteItem(item);
    j.EndArray();
}

// Key: [{...}], each object's fields written by WriteFields.
template <class TItems, class TWriteFields>
void WriteObjects(TJsonWriter& j, std::string_view Key, const TItems& Items,
                  TWriteFields WriteFields) {
    WriteList(j, Key, Items, [&](const auto& item) {
        j.BeginObject();
        WriteFields(item);
        j.EndObject();
    });
}

// Key: [{"number": 1, ...}], the objects numbered in their order, as the
// letters and the supplies are.
template <class TItem, class TWriteFields>
void WriteNumberedObjects(TJsonWriter& j, std::string_view Key, const std::vector<TItem>& Items,
                          TWriteFields WriteFields) {
    j.Key(Key);
    j.BeginArray();
    for (std::size_t i = 0; i < Items.size(); ++i) {
        j.BeginObject();
        j.Key("number");
        WriteOrdinal(j, i);
        WriteFields(Items[i]);
        j.EndObject();
    }
    j.EndArray();
}

// What a layout, a letter or a load on a supply takes: modules in module
// mode, metres in the others; both are always written.
void WriteAmount(TJsonWriter& j, std::int64_t Modules, double Meters) {
    j.Key("modules");
    j.Integer(Modules);
    j.Key("meters");
    j.Number(Meters);
}

void WriteBounds(TJsonWriter& j, const TBoundsMm& b) {
    j.BeginArray();
    j.Number(b.Left);
    j.Number(b.Bottom);
    j.Number(b.Right);
    j.Number(b.Top);
    j.EndArray();
}

void WriteLayout(TJsonWriter& j, const TLedLayout& Layout) {
    j.Key("layout");
    j.BeginObject();
    WriteAmount(j, Layout.Modules, Layout.Meters);
    j.Key("skippedOpenPaths");
    j.Integer(Layout.SkippedOpenPaths);
    WriteList(j, "runs", Layout.Runs, [&](const TLedRun& run) {
        j.BeginArray();
        j.Number(run.Left);
        j.Number(run.Right);
        j.Number(run.Y);
        j.Integer(run.ModuleCount);
        j.EndArray();
    });
    j.EndObject();
}

// The letters in the layout's order, numbered as the table numbers them.
void WriteLetters(TJsonWriter& j, const TEstimate& e) {
    WriteNumberedObjects(j, "letters", e.Letters, [&](const TLedLetter& letter) {
        j.Key("shape");
        WriteOrdinal(j, letter.Shape);
        j.Key("contour");
        j.Integer(static_cast<std::int64_t>(letter.Contour));
        j.Key("bounds");
        WriteBounds(j, letter.Bounds);
        j.Key("firstRun");
        j.Integer(static_cast<std::int64_t>(letter.FirstRun));
        j.Key("runCount");
        j.Integer(static_cast<std::int64_t>(letter.RunCount));
        WriteAmount(j, letter.Modules, letter.Meters);
        if (e.HasConsumption) {
            j.Key("watts");
            j.Number(e.Mode == lmModule ? static_cast<double>(letter.Modules) * e.Consumption
                                        : letter.Meters * e.Consumption);
        }
    });
}

void WriteSupplyPlan(TJsonWriter& j, const TEstimate& e, const std::vector<double>& ratings,
                     std::string_view separator) {
    if (!e.Plan) {
        if (!e.PlanMessage.empty()) {
            j.Key("supplyPlanMessage");
            j.String(e.PlanMessage);
        }
        return;
    }
    const TSupplyPlan& plan = *e.Plan;
    j.Key("supplyPlan");
    j.BeginObject();
    j.Key("method");
    j.String(plan.Method == TPlanMethod::Exact ? "exact" : "heuristic");
    // Whether a letter went onto more than one supply, and where it was
    // cut: between rows (the search chose which rows go together), also
    // inside a row too heavy alone, or a path into equal lengths (both
    // fixed before the search, which "exact" then takes as given).
    j.Key("lettersSplit");
    j.Boolean(LettersCut(plan));
    j.Key("cut");
    j.String(PlanCutName(plan.Cut));
    j.Key("voltage");
    j.Number(e.Voltage);
    j.Key("reserve");
    j.Number(e.Reserve);
    WriteList(j, "ratings", ratings, [&](double rating) { j.Number(rating); });
    j.Key("summary");
    j.String(PlanSummary(plan, separator));
    j.Key("totalRating");
    j.Number(plan.TotalRating);
    WriteNumberedObjects(j, "supplies", plan.Supplies, [&](const TPlanSupply& supply) {
        j.Key("rating");
        j.Number(supply.Rating);
        j.Key("load");
        j.Number(supply.Load);
        WriteObjects(j, "loads", supply.Items, [&](std::size_t i) {
            const TPlanItem& item = plan.Items[i];
            j.Key("letter");
            WriteOrdinal(j, item.Letter);
            j.Key("part");
            j.Integer(item.Part);
            j.Key("parts");
            j.Integer(item.Parts);
            WriteAmount(j, item.Modules, item.Meters);
            j.Key("load");
            j.Number(item.Load);
        });
    });
    j.EndObject();
}

// What the drawing holds that the count includes anyway, numbered as the
// letters are; the same findings the notes put in words.
void WriteFindings(TJsonWriter& j, const TLetterFindings& f) {
    j.Key("findings");
    j.BeginObject();
    WriteObjects(j, "copies", f.Copies, [&](const TStackedCopy& copy) {
        j.Key("copy");
        WriteOrdinal(j, copy.Copy);
        j.Key("original");
        WriteOrdinal(j, copy.Original);
        j.Key("counter");
        j.Boolean(copy.Counter);
    });
    WriteList(j, "overlaps", f.Overlaps, [&](const TLetterOverlap& overlap) {
        j.BeginArray();
        WriteOrdinal(j, overlap.First);
        WriteOrdinal(j, overlap.Second);
        j.EndArray();
    });
    WriteObjects(j, "nested", f.Nested, [&](const TNestedLetter& nested) {
        j.Key("inner");
        WriteOrdinal(j, nested.Inner);
        j.Key("outer");
        WriteOrdinal(j, nested.Outer);
    });
    WriteList(j, "hairlines", f.Hairlines, [&](std::size_t letter) { WriteOrdinal(j, letter); });
    j.Key("incomplete");
    j.Boolean(f.Incomplete);
    j.EndObject();
}

// Where in the drawing file something was found.
void WritePlace(TJsonWriter& j, const std::string& Element, const std::string& Id,
                std::size_t Line) {
    j.Key("element");
    j.String(Element);
    j.Key("id");
    j.String(Id);
    j.Key("line");
    j.Integer(static_cast<std::int64_t>(Line));
}

// The drawing as it was read: what the import measured otherwise or left
// out, and every shape's contours in millimetres.
void WriteDrawing(TJsonWriter& j, const TCorelSelection& selection, const TDrawingFile& file) {
    j.Key("drawing");
    j.BeginObject();
    j.Key("documentName");
    j.String(selection.DocumentName);
    j.Key("skippedShapes");
    j.Integer(selection.SkippedShapes);
    WriteObjects(j, "fontSubstitutions", file.Import.Fonts, [&](const TFontSubstitution& font) {
        j.Key("requested");
        j.String(font.Requested);
        j.Key("used");
        j.String(font.Used);
        WritePlace(j, font.Element, font.Id, font.Line);
    });
    WriteObjects(j, "ignoredFeatures", file.Import.Ignored, [&](const TIgnoredFeature& feature) {
        j.Key("feature");
        j.String(feature.Feature);
        WritePlace(j, feature.Element, feature.Id, feature.Line);
    });
    WriteObjects(j, "skippedElements", file.SkippedParts, [&](const TSkippedPart& part) {
        WritePlace(j, part.Element, part.Id, part.Line);
        j.Key("reason");
        j.String(part.Reason);
        j.Key("counted");
        j.Boolean(part.Counted);
    });
    WriteList(j, "shapes", selection.Drawing, [&](const TShape& shape) {
        j.BeginArray();
        for (const TContour& contour : shape) {
            j.BeginObject();
            j.Key("closed");
            j.Boolean(contour.Closed);
            j.Key("lengthMm");
            j.Number(contour.LengthMm);
            j.Key("bounds");
            WriteBounds(j, contour.Bounds);
            WriteList(j, "points", contour.Points, [&](const TPointMm& p) {
                j.BeginArray();
                j.Number(p.X);
                j.Number(p.Y);
                j.EndArray();
            });
            j.EndObject();
        }
        j.EndArray();
    });
    j.EndObject();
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
    WriteList(j, "notes", Estimate.Notes, [&](const std::string& note) { j.String(note); });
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
